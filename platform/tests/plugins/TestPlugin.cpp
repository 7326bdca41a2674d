// A tiny plug-in for the loader tests: C exports only, built as three files that differ in their
// version stamp. TEST_PLUGIN_NAME is the file's own name.

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

TEST_PLUGIN_EXPORT const char* EnumerateDComm3(int index, int processorType)
{
    (void)processorType;
    return index == 0 ? TEST_PLUGIN_NAME : nullptr;
}

TEST_PLUGIN_EXPORT int TestPluginSum(int a, int b)
{
    return a + b;
}
