-- Back on the ground: a soft, low thump.
return { waveform = "sine", frequency = 110, slide = -300, noise = 0.3, lowpass = 900, hold = 0.02,
         release = 0.08, volume = 0.6 }
