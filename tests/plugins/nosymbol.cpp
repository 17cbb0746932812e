// A shared library that is no plugin: it exports no entry.

extern "C" __attribute__((visibility("default"))) int interception_bench_something_else()
{
    return 1;
}
