/* Arithmetic: MUL and DIV through char and int operations, BCD with DA A, signed compares, longs. */
#include "console.h"

unsigned char products[4];
unsigned char quotients[4];
unsigned int wide[3];
long signedResults[2];
unsigned char bcd;
signed char compares;

unsigned char bcdLeft;
unsigned char bcdRight;

/* bcd = bcdLeft + bcdRight in packed BCD: ADD then DA A. */
static void bcdAdd(void)
{
    __asm
        mov a, _bcdLeft
        add a, _bcdRight
        da a
        mov _bcd, a
    __endasm;
}

void main(void)
{
    unsigned char i;
    signed char s;
    int si;
    consoleInit();
    for (i = 0; i < 4; ++i) {
        unsigned char a = 37 + i * 53;
        unsigned char b = 3 + i * 7;
        products[i] = a * b;
        quotients[i] = a / b + a % b;
    }
    /* Operands come from the loop above so that the compiler cannot fold them. */
    wide[0] = (products[1] + 1000u) * (unsigned int)quotients[2];
    wide[1] = (60000u - products[0]) / (unsigned int)(quotients[3] + 3);
    wide[2] = (60000u - products[0]) % (unsigned int)(quotients[3] + 3);
    signedResults[0] = -123456L * (long)(quotients[1] + 1);
    signedResults[1] = (987654321L + products[2]) / -(long)(quotients[0] + 1000);
    bcdLeft = 0x49;
    bcdRight = 0x38;
    bcdAdd();
    bcdLeft = bcd;
    bcdRight = 0x99;
    bcdAdd();
    compares = 0;
    for (s = -3; s < 3; ++s) {
        if (s < -1)
            compares += 1;
        if (s > 0)
            compares += 4;
    }
    for (si = -300; si < 300; si += 150) {
        if (si < 0)
            compares += 16;
    }
    print("products ");
    for (i = 0; i < 4; ++i)
        printHex(products[i], 2);
    print("\r\nquotients ");
    for (i = 0; i < 4; ++i)
        printHex(quotients[i], 2);
    print("\r\nwide ");
    printHex(wide[0], 4);
    printHex(wide[1], 4);
    printHex(wide[2], 4);
    print("\r\nlong ");
    printHex(signedResults[0], 8);
    printHex(signedResults[1], 8);
    print("\r\nbcd ");
    printHex(bcd, 2);
    print(" compares ");
    printHex(compares, 2);
    print("\r\n");
    finish();
}
