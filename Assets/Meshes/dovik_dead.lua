-- Either fighter, grey; the game lays it down.
return require("Dovik").build("dead", "stand")
