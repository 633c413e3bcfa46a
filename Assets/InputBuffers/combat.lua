-- The duel's buffered inputs. Why each value is what it is: README.md beside this file.
return {
    capacity = 4,
    allowDuplicates = false,
    inputs = {
        { name = "LightAttack", expiry = 0.32, priority = 1 },
        { name = "HeavyAttack", expiry = 0.32, priority = 0 },
        { name = "Dodge",       expiry = 0.42, priority = 3 },
        { name = "Jump",        expiry = 0.25, priority = 2 },
    },
}
