/* A small 8051 program for the upload tests: a running light on P1 with a table in code memory. */
#include <8051.h>

static const unsigned char __code pattern[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x81, 0x42, 0x24, 0x18};

static void delay(unsigned int count)
{
    while (count--)
        ;
}

void main(void)
{
    unsigned char i = 0;
    for (;;) {
        P1 = pattern[i];
        if (++i == sizeof pattern)
            i = 0;
        delay(20000);
    }
}
