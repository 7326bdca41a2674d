/* Structures, pointers, bit variables, recursion and a string table. */
#include "console.h"

/* Walks a fixed table of shapes, gathers totals in globals, then prints them in hexadecimal over
   the serial port and ends in an endless loop. */
struct Point {
    int x;
    int y;
};

struct Shape {
    char name[8];
    struct Point corner;
    unsigned char sides;
};

struct Shape shapes[3] = {
    {"tri", {1, 2}, 3},
    {"square", {-4, 5}, 4},
    {"hex", {7, -8}, 6},
};

__bit odd;
__bit anyNegative;
unsigned char totalSides;
int sumX;
unsigned int factorial;

static void visit(struct Shape *shape)
{
    totalSides += shape->sides;
    sumX += shape->corner.x;
    /* Never cleared here, so one negative coordinate is enough: -4 in "square" sets it. */
    if (shape->corner.x < 0 || shape->corner.y < 0)
        anyNegative = 1;
}

static unsigned int fact(unsigned char n)
{
    /* 8! = 40320 is the largest factorial that fits the 16-bit result. */
    return n <= 1 ? 1 : n * fact(n - 1);
}

void main(void)
{
    struct Shape *p;
    /* Must precede any print: putchar waits for TI, which needs the baud-rate timer running. */
    consoleInit();
    print("Hello from the simulated 8051\r\n");
    for (p = shapes; p < shapes + 3; ++p) {
        visit(p);
        print(p->name);
        putchar(' ');
    }
    /* 3 + 4 + 6 = 13, so the low bit is 1. */
    odd = totalSides & 1;
    factorial = fact(7);
    print("\r\nsides ");
    printHex(totalSides, 2);
    print(" sumX ");
    /* Four digits keep the low 16 bits, so a negative sum would show as two's complement. */
    printHex(sumX, 4);
    print(odd ? " odd" : " even");
    print(anyNegative ? " negative" : " positive");
    print(" 7! ");
    printHex(factorial, 4);
    print("\r\n");
    finish();
}
