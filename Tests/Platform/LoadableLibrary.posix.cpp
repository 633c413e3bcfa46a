// A library for tests that load and unload one; its one symbol only makes it non-empty.
extern "C" int tevrak_test_loadable_library()
{
    return 1;
}
