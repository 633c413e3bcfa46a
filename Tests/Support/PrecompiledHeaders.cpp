// The unit that compiles the headers every test program includes (Tests/Support/CMakeLists.txt lists them)
// once for all of them; it has no code of its own.
