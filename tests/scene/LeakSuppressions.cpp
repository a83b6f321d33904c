// Once a context has drawn in selection mode, Mesa's software driver keeps a
// buffer that it never frees; which test draws so first depends on the order
// the tests run in, so the whole program is spared it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n";
}
