; Target monitor for the serial debugger protocol, for an 8051 whose code and external data share one
; 64 KB space (so the debugger's writes by MOVX land in code memory).
;
; Frames both ways: command, length, data, checksum (the sum of all bytes is 0). Bytes that are not
; frames are the program's console output while it runs.
; Layout: only the reset jump at 0x0000 and the monitor from 0x0100, because internal RAM is the same
; bytes as 0x0000-0x00FF of that space (anything there is overwritten by registers and stacks once the
; CPU runs); user programs from 0x2000 (their reset vector); the monitor's buffers and the user's saved
; registers at the top of the shared space. While the monitor runs it keeps its
; working registers in bank 3 and its stack on top of the user's, so the bank-3 bytes of internal RAM
; are saved on entry and put back on GO.
; A breakpoint is LCALL brk (12 01 00): the return address minus 3 is the breakpoint's address.

        .equ USERHI, 0x20       ; user programs start at 0x2000
        .equ TXPAGE, 0xFB       ; reply: command, length, data from 0xFB02
        .equ RXPAGE, 0xFD       ; request: data from 0xFD02
        .equ REGS, 0xFF00       ; the user's register block (19 bytes, the debugger's raw block)
        .equ SAVE3, 0xFF20      ; the user's internal RAM 0x18-0x1F
        .equ BLOCKLEN, 19

        .org 0x0000
        ljmp reset

        .org 0x0100
brk:    push PSW
        push ACC
        push DPL
        push DPH
        mov DPTR,#REGS+7
        mov A,B
        movx @DPTR,A
        inc DPTR
        mov A,R0
        movx @DPTR,A
        inc DPTR
        mov A,R1
        movx @DPTR,A
        inc DPTR
        mov A,R2
        movx @DPTR,A
        inc DPTR
        mov A,R3
        movx @DPTR,A
        inc DPTR
        mov A,R4
        movx @DPTR,A
        inc DPTR
        mov A,R5
        movx @DPTR,A
        inc DPTR
        mov A,R6
        movx @DPTR,A
        inc DPTR
        mov A,R7
        movx @DPTR,A
        mov DPTR,#REGS+5
        mov A,IE
        movx @DPTR,A
        mov IE,#0
        pop ACC                 ; DPH
        mov DPTR,#REGS+4
        movx @DPTR,A
        pop ACC                 ; DPL
        mov DPTR,#REGS+3
        movx @DPTR,A
        pop ACC                 ; A
        mov DPTR,#REGS+6
        movx @DPTR,A
        pop ACC                 ; PSW
        mov DPTR,#REGS+2
        movx @DPTR,A
        pop B                   ; return address high
        pop ACC                 ; return address low
        clr C
        subb A,#3
        mov DPTR,#REGS+16
        movx @DPTR,A
        mov A,B
        subb A,#0
        inc DPTR
        movx @DPTR,A
        inc DPTR
        mov A,SP
        movx @DPTR,A
        mov DPTR,#REGS
        mov A,#1                ; state: at a breakpoint
        movx @DPTR,A
        inc DPTR
        clr A                   ; PG: one shared space
        movx @DPTR,A
        mov DPTR,#SAVE3
        mov A,0x18
        movx @DPTR,A
        inc DPTR
        mov A,0x19
        movx @DPTR,A
        inc DPTR
        mov A,0x1A
        movx @DPTR,A
        inc DPTR
        mov A,0x1B
        movx @DPTR,A
        inc DPTR
        mov A,0x1C
        movx @DPTR,A
        inc DPTR
        mov A,0x1D
        movx @DPTR,A
        inc DPTR
        mov A,0x1E
        movx @DPTR,A
        inc DPTR
        mov A,0x1F
        movx @DPTR,A
        mov PSW,#0x18
        mov R7,#0xFA            ; the stop packet: the run's command with the register block
        ljmp rdreg2

reset:  mov IE,#0
        mov SP,#0x07
        mov PSW,#0x18
        mov SCON,#0x50
        mov TMOD,#0x20
        mov TH1,#0xFD
        setb TR1
        mov DPTR,#REGS
        mov R4,#0x28
        clr A
rclr:   movx @DPTR,A
        inc DPTR
        djnz R4,rclr
        mov DPTR,#REGS
        mov A,#1
        movx @DPTR,A
        mov DPTR,#REGS+17
        mov A,#USERHI
        movx @DPTR,A
        inc DPTR
        mov A,#7
        movx @DPTR,A

loop:   lcall recv
        mov A,R7
        cjne A,#0xFF,d1
        ljmp status
d1:     cjne A,#0xFE,d2
        ljmp rdmem
d2:     cjne A,#0xFD,d3
        ljmp wrmem
d3:     cjne A,#0xFC,d4
        ljmp rdreg
d4:     cjne A,#0xFB,d5
        ljmp wrreg
d5:     cjne A,#0xFA,d6
        ljmp go
d6:     cjne A,#0xF9,d7
        ljmp settb
d7:     cjne A,#0xF6,d8
        mov R6,#0
        lcall send
        ljmp reset
d8:     mov R7,#0xF0            ; not supported here
        mov R6,#0
reply:  lcall send
        ljmp loop

; A request into RXPAGE: R7 its command, R6 its length. A frame with a wrong sum is dropped unanswered,
; so the debugger sends it again; a command byte as the length starts a new frame.
recv:   lcall getc
        mov R7,A
        add A,#0x10
        jnc recv                ; below 0xF0: a key typed while stopped
rhead:  mov A,R7
        mov R5,A
        lcall getc
        cjne A,#0xFE,rh1
        sjmp rnew
rh1:    cjne A,#0xFF,rh2
rnew:   mov R7,A
        sjmp rhead
rh2:    mov R6,A
        add A,R5
        mov R5,A
        mov DPH,#RXPAGE
        mov DPL,#2
        mov A,R6
        jz rsum
        mov R4,A
rdata:  lcall getc
        movx @DPTR,A
        inc DPTR
        add A,R5
        mov R5,A
        djnz R4,rdata
rsum:   lcall getc
        add A,R5
        jnz recv
        ret

getc:   jnb RI,getc
        mov A,SBUF
        clr RI
        ret

putc:   mov SBUF,A
pc1:    jnb TI,pc1
        clr TI
        ret

; The reply: command R7, length R6, data from TXPAGE:02.
send:   mov A,R7
        mov R5,A
        lcall putc
        mov A,R6
        lcall putc
        add A,R5
        mov R5,A
        mov DPH,#TXPAGE
        mov DPL,#2
        mov A,R6
        jz schk
        mov R4,A
sdata:  movx A,@DPTR
        inc DPTR
        lcall putc
        add A,R5
        mov R5,A
        djnz R4,sdata
schk:   clr C
        clr A
        subb A,R5
        lcall putc
        ret

; Copies R4 bytes from R3:R2 to R1:R0 (high:low); R4 = 0 copies nothing.
xcopy:  mov A,R4
        jz xdone
xloop:  mov DPL,R2
        mov DPH,R3
        movx A,@DPTR
        inc DPTR
        mov R2,DPL
        mov R3,DPH
        mov DPL,R0
        mov DPH,R1
        movx @DPTR,A
        inc DPTR
        mov R0,DPL
        mov R1,DPH
        djnz R4,xloop
xdone:  ret

status: mov R4,#0
st1:    mov DPTR,#strec
        mov A,R4
        movc A,@A+DPTR
        mov R3,A
        mov DPH,#TXPAGE
        mov A,R4
        add A,#2
        mov DPL,A
        mov A,R3
        movx @DPTR,A
        inc R4
        cjne R4,#stend-strec,st1
        mov R6,#stend-strec
        ljmp reply

; Every page is the one shared space: page, address low, address high, count.
rdmem:  mov DPH,#RXPAGE
        mov DPL,#3
        movx A,@DPTR
        mov R2,A
        inc DPTR
        movx A,@DPTR
        mov R3,A
        inc DPTR
        movx A,@DPTR
        mov R4,A
        mov R6,A
        mov R0,#2
        mov R1,#TXPAGE
        lcall xcopy
        ljmp reply

; Page, address low, address high, the bytes; the answer 0 = written.
wrmem:  mov DPH,#RXPAGE
        mov DPL,#3
        movx A,@DPTR
        mov R0,A
        inc DPTR
        movx A,@DPTR
        mov R1,A
        mov R2,#5
        mov R3,#RXPAGE
        mov A,R6
        clr C
        subb A,#3
        jc wrbad
        mov R4,A
        lcall xcopy
        clr A
        sjmp wrend
wrbad:  mov A,#1
wrend:  mov DPH,#TXPAGE
        mov DPL,#2
        movx @DPTR,A
        mov R6,#1
        ljmp reply

rdreg:  mov R7,#0xFC
rdreg2: mov R2,#REGS&0xFF
        mov R3,#REGS/256
        mov R0,#2
        mov R1,#TXPAGE
        mov R4,#BLOCKLEN
        mov R6,#BLOCKLEN
        lcall xcopy
        ljmp reply

; The whole block or nothing; the answer is the block as kept.
wrreg:  cjne R6,#BLOCKLEN,wrbad
        mov R2,#2
        mov R3,#RXPAGE
        mov R0,#REGS&0xFF
        mov R1,#REGS/256
        mov R4,#BLOCKLEN
        lcall xcopy
        mov R7,#0xFB
        ljmp rdreg2

; Per breakpoint byte: page, address low, address high, new byte. The answer: the old bytes in order.
settb:  mov A,R6
        rr A
        rr A
        anl A,#0x3F
        mov R6,A
        jz stdone
        mov R4,A
        mov R2,#2
        mov R0,#2
sb1:    mov DPH,#RXPAGE
        mov DPL,R2
        inc DPTR
        movx A,@DPTR
        mov R1,A
        inc DPTR
        movx A,@DPTR
        mov R3,A
        inc DPTR
        movx A,@DPTR
        mov R7,A
        mov A,R2
        add A,#4
        mov R2,A
        mov DPL,R1
        mov DPH,R3
        movx A,@DPTR
        mov R5,A
        mov A,R7
        movx @DPTR,A
        mov DPL,R0
        mov DPH,#TXPAGE
        mov A,R5
        movx @DPTR,A
        inc R0
        djnz R4,sb1
stdone: mov R7,#0xF9
        ljmp reply

; Back to the user program with its registers; nothing is answered until it stops.
go:     mov DPTR,#SAVE3
        movx A,@DPTR
        mov 0x18,A
        inc DPTR
        movx A,@DPTR
        mov 0x19,A
        inc DPTR
        movx A,@DPTR
        mov 0x1A,A
        inc DPTR
        movx A,@DPTR
        mov 0x1B,A
        inc DPTR
        movx A,@DPTR
        mov 0x1C,A
        inc DPTR
        movx A,@DPTR
        mov 0x1D,A
        inc DPTR
        movx A,@DPTR
        mov 0x1E,A
        inc DPTR
        movx A,@DPTR
        mov 0x1F,A
        mov DPTR,#REGS+18
        movx A,@DPTR
        mov SP,A
        mov DPTR,#REGS+16
        movx A,@DPTR
        push ACC
        inc DPTR
        movx A,@DPTR
        push ACC
        mov DPTR,#REGS+2
        movx A,@DPTR
        push ACC                ; PSW
        inc DPTR
        movx A,@DPTR
        push ACC                ; DPL
        inc DPTR
        movx A,@DPTR
        push ACC                ; DPH
        mov DPTR,#REGS+6
        movx A,@DPTR
        push ACC                ; A
        inc DPTR
        movx A,@DPTR
        mov B,A
        mov DPTR,#REGS+2
        movx A,@DPTR
        mov PSW,A               ; R0-R7 go to the bank the user's PSW selects
        mov DPTR,#REGS+8
        movx A,@DPTR
        mov R0,A
        inc DPTR
        movx A,@DPTR
        mov R1,A
        inc DPTR
        movx A,@DPTR
        mov R2,A
        inc DPTR
        movx A,@DPTR
        mov R3,A
        inc DPTR
        movx A,@DPTR
        mov R4,A
        inc DPTR
        movx A,@DPTR
        mov R5,A
        inc DPTR
        movx A,@DPTR
        mov R6,A
        inc DPTR
        movx A,@DPTR
        mov R7,A
        mov DPTR,#REGS+5
        movx A,@DPTR
        mov IE,A
        pop ACC
        pop DPH
        pop DPL
        pop PSW
        ret

; Status: 8051, 64-byte buffer, reset command, no mapped window, breakpoint LCALL brk, name.
strec:  .byte 4, 64, 0x20, 0, 0, 0, 0, 3, 0x12, 0x01, 0x00
        .byte "Debrix 8051 Monitor", 0
stend:
