-- The keys change layout: a short click.
return { waveform = "sine", frequency = 880, hold = 0.03, release = 0.05, volume = 0.3 }
