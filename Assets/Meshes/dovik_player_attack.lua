return require("Dovik").build("player", "attack")
