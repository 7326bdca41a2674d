/* A small 8051 program for the loader tests: code, initialised data and a table in code memory. */
#include <8051.h>

__code const unsigned char pattern[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xAA, 0x55};
unsigned char counter = 7;

static void delay(unsigned int loops)
{
    while (loops--)
        ;
}

void main(void)
{
    unsigned char i;
    for (;;) {
        for (i = 0; i < sizeof pattern; ++i) {
            P1 = pattern[i] ^ counter;
            delay(1000);
        }
        ++counter;
    }
}
