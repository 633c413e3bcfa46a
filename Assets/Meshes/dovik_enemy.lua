return require("Dovik").build("enemy", "stand")
