/* The bare floor for ovrin-config: a C program that links hidapi and nothing else of ours,
   starts the library and ends. What any program that speaks to the reader pays at the least. */
#include <hidapi.h>

int main(void)
{
    if (hid_init() != 0) return 1;
    return hid_exit() == 0 ? 0 : 1;
}
