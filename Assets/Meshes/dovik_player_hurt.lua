return require("Dovik").build("hurt", "stand")
