return require("Dovik").build("enemy", "strike")
