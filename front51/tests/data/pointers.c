/* Pointers that point into another memory than their own, for the watch tests: an external-data
   pointer, a generic pointer, a code pointer and an internal-RAM pointer, all held in internal RAM. */
#include "console.h"

struct node {
    int value;
    unsigned char tag;
    __xdata struct node *next;
};

__xdata struct node nodes[3];
__xdata struct node *head;
struct node *any;
const __code unsigned char greeting[] = {0x47, 0x72, 0x65, 0x65, 0x74};
const __code unsigned char *letter;
unsigned char counter;
__data unsigned char *here;

void main(void)
{
    unsigned char i;
    for (i = 0; i < 3; ++i) {
        nodes[i].value = 0x1111 * (i + 1) + 0x0A;
        nodes[i].tag = 0xC0 + i;
        nodes[i].next = i < 2 ? &nodes[i + 1] : 0;
    }
    head = &nodes[0];
    any = &nodes[2];
    letter = &greeting[3];
    counter = 0x5D;
    here = &counter;
    finish();
}
