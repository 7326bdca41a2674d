/* Globals, a structure, an array, a pointer to a structure and a function with locals, for the
   watch tests. */
#include "console.h"

struct Point {
    int x;
    unsigned char tag;
};

unsigned char count;
int total;
struct Point origin;
int table[4];
struct Point corners[2];
__data struct Point *cursor;

/* The parameters after the first live in memory: they are the function's locals that a watch
   finds. */
static int scale(unsigned char k, int bias, unsigned char factor)
{
    unsigned char step;
    int sum = bias;
    for (step = 0; step < k; ++step)
        sum += table[step] * factor;
    return sum;
}

void main(void)
{
    unsigned char i;
    for (i = 0; i < 4; ++i)
        table[i] = (i + 1) * 0x111;
    origin.x = -3;
    origin.tag = 0x5A;
    corners[0].x = 0x1234;
    corners[0].tag = 1;
    corners[1].x = 0x0BCD;
    corners[1].tag = 2;
    cursor = &corners[1];
    count = 7;
    total = scale(3, 0x40, 2);
    finish();
}
