-- A 3 x 2 icon with a transparent corner.
return {
    palette = {
        { symbol = ".", color = "00000000" },
        { symbol = "#", color = "FF8000FF" },
    },
    rows = {
        ".##",
        "###",
    },
}
