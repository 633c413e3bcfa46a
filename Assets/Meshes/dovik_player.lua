return require("Dovik").build("player", "stand")
