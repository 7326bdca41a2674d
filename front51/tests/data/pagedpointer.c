/* Paged pointers of the medium model: each holds only the low byte of an address in paged external
   RAM, whose high byte is P2 when the pointer is used. Built with --xram-loc 0x0400, so that the page
   is not 0. One pointer is held in internal RAM, one in paged RAM itself. */
#include "console.h"

__pdata unsigned char marks[4];
__pdata unsigned int words[2];
__pdata unsigned char *__data mark;
__pdata unsigned int *wordAt;

void main(void)
{
    unsigned char i;
    for (i = 0; i < 4; ++i)
        marks[i] = 0x75 + i;
    words[0] = 0x1234;
    words[1] = 0xBEEF;
    mark = &marks[2];
    wordAt = &words[1];
    finish();
}
