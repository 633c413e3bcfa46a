return require("Dovik").build("enemy", "windup")
