; A small 8051 program for the loader tests, assembled with as31.
        .org    0000h
start:  ljmp    main
        .org    0100h
main:   mov     r0, #30h
        mov     r1, #10
loop:   mov     @r0, a
        inc     r0
        inc     a
        djnz    r1, loop
halt:   sjmp    halt
table:  .db     1, 2, 3, 4, 5, 6, 7, 8, 0feh, 0ffh
