/* Structures, unions, pointers of every space, bit variables and sbits, static functions, and a global
   shared with tally.c. Compiled with sdcc -mmcs51 --debug by the conversion tests. */
#include <8051.h>

struct node {
    struct node *next;          /* points to itself */
    unsigned char value;
    unsigned int low : 3;       /* unsigned bit fields */
    unsigned int high : 5;
    signed int delta : 4;       /* signed bit field */
};

struct branch;                  /* the two refer to each other through pointers */
struct leaf {
    struct branch *parent;
    int weight;
};
struct branch {
    struct leaf first;          /* held by value */
    struct leaf *others[3];
    struct branch __xdata *up;
};

union word {
    unsigned int whole;
    unsigned char bytes[2];
};

struct node chain;
struct branch tree;
union word reg16;
__xdata long samples[8];
__code const char banner[] = "shapes";
__idata int deep;
__pdata unsigned char paged;
__bit ready;
__sbit __at (0x91) LED;
__data unsigned char counter;
__data unsigned char * __data cursor;
__xdata char * __idata outbox;
__code char * codeptr;
char *anyptr;
extern int tally;
int bump(int by);

static unsigned char scale(unsigned char v)
{
    return (unsigned char)(v * 2);
}

void main(void)
{
    unsigned char i;
    chain.next = &chain;
    chain.low = 5;
    chain.delta = -2;
    tree.others[0] = &tree.first;
    tree.first.parent = &tree;
    for (i = 0; i < 8; i++)
        samples[i] = scale(i) + bump(i);
    reg16.whole = 0x1234;
    ready = 1;
    LED = 0;
    cursor = &counter;
    outbox = (__xdata char *)samples;
    codeptr = (__code char *)banner;
    anyptr = &deep;
    paged = reg16.bytes[1];
    tally = 0;
}
