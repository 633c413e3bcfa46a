-- The enemy's strike landing on the player: a lower, rougher blow than the player's own hits.
return { waveform = "saw", frequency = 170, slide = -400, noise = 0.25, lowpass = 2500,
         hold = 0.05, release = 0.2, volume = 0.6 }
