-- The enemy's strike coming down: a falling whoosh.
return { waveform = "saw", frequency = 600, slide = -2000, noise = 0.45, lowpass = 5000, hold = 0.03,
         release = 0.1, volume = 0.45 }
