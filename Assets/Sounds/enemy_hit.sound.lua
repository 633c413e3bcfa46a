-- A strike of the player's landing on the enemy: a falling square thud with a crack of noise.
return { waveform = "square", frequency = 240, slide = -900, noise = 0.35, lowpass = 4000,
         hold = 0.02, release = 0.1, volume = 0.6 }
