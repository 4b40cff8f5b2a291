// Linked into every test program that draws text. fontconfig keeps its
// caches behind offset-encoded pointers that the leak checker cannot
// follow; what it reports there at exit is still in use by the library,
// not lost by the toolkit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
