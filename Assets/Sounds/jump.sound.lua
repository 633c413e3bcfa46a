-- Leaving the ground: a short rising blip.
return { waveform = "square", frequency = 300, slide = 1800, lowpass = 5000, hold = 0.04, release = 0.06,
         volume = 0.25 }
