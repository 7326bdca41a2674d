/* Sets up the serial port, the timers' modes and reloads, the interrupt priorities and a port latch,
   sends one byte and stops in `finish`: the SFR tests compare what the simulator then shows, and shows
   after RESET, with s51. No timer is started, since s51 would count where the simulator keeps plain
   bytes. */
#include <8051.h>

void finish(void)
{
    while (1)
        ;
}

void main(void)
{
    SCON = 0x90; /* mode 2, receiver on */
    TMOD = 0x21;
    TH1 = 0xFD;
    TL1 = 0x12;
    TH0 = 0x34;
    TL0 = 0x56;
    TCON = 0x05; /* edge-triggered external interrupts; both timers stopped */
    PCON = 0x80;
    IP = 0x15;
    P1 = 0x5A;
    B = 0x42;
    SBUF = 'S';
    while (!TI)
        ;
    TI = 0;
    finish();
}
