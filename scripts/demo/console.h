/* Console output through the serial port, shared by the test programs. */
#include <8051.h>

int putchar(int c)
{
    SBUF = c;
    while (!TI)
        ;
    TI = 0;
    return c;
}

static void print(const char *text)
{
    while (*text)
        putchar(*text++);
}

static void printHex(unsigned long value, unsigned char digits)
{
    while (digits--)
        putchar("0123456789ABCDEF"[(value >> (digits * 4)) & 0x0F]);
}

static void consoleInit(void)
{
    SCON = 0x50; /* mode 1, receiver on */
    TMOD = 0x20; /* timer 1 auto-reload for the baud rate */
    TH1 = 0xFD;
    TR1 = 1;
}

/* The tests stop here: the symbol _finish in the .map marks the end of the program. */
void finish(void)
{
    while (1)
        ;
}
