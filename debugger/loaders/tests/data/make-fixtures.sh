#!/bin/sh
# Makes the loader tests' program files from blink.c and count.asm with the real tools:
# sdcc, srec_cat (srecord), objcopy (binutils) and as31. Run it in this folder.
set -e
sdcc -mmcs51 --debug blink.c
srec_cat blink.ihx -intel -o blink-s1.s19 -motorola -address-length=2
srec_cat blink.ihx -intel -o blink-s2.s28 -motorola -address-length=3
srec_cat blink.ihx -intel -o blink-i16.hex -intel -address-length=2
srec_cat blink.ihx -intel -o blink.tek -tektronix-extended
srec_cat blink.ihx -intel -o blink.bin -binary
objcopy -I ihex -O ihex blink.ihx blink-objcopy.hex
objcopy -I ihex -O srec blink.ihx blink-objcopy.srec
objcopy -I ihex -O tekhex blink.ihx blink-objcopy.tek
objcopy -I ihex -O binary blink.ihx blink-objcopy.bin
as31 -Fhex count.asm
# Only the program files stay.
rm -f blink.asm blink.lst blink.rel blink.rst blink.sym blink.lk blink.map blink.mem blink.cdb blink.adb count.lst
