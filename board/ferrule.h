/* ferrule: writes program images into (and reads them back from) the RAM of the development board on the
   PC's parallel port, and resets the board. Plain C functions; failures return 0 and leave a text for
   get_LastError. Single-threaded: the progress function runs on the caller's thread inside a transfer. */
#pragma once

#define FERRULE_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*FerruleProgress)(unsigned short done, unsigned short total);

/* Stores the progress function (null: none); returns the function given. */
FERRULE_API FerruleProgress setCallback(FerruleProgress progress);
/* 1, or 0 when factor is 0 (the factor then stays). One wait is factor squared status reads. */
FERRULE_API int set_delay(unsigned char factor);
FERRULE_API unsigned char get_delay(void);
/* Holds the board's processor in reset for a second, then lets it run. */
FERRULE_API void reset(void);
/* Reads RAM 0 .. n-1 into the buffer; n, or 0 on error. The board stays held until reset. */
FERRULE_API unsigned short read_ram(unsigned short n);
/* Writes the buffer's image to RAM from address 0; the bytes written, or 0 on error. */
FERRULE_API unsigned short write_ram(void);
/* Loads a raw image (byte k is RAM address k, at most 32768 bytes); the bytes loaded, or 0. */
FERRULE_API unsigned short read_file(const char* name);
/* Saves the buffer's image; the bytes saved, or 0. */
FERRULE_API unsigned short write_file(const char* name);
FERRULE_API const char* get_version(void);
/* The image size: the bytes valid in the buffer. */
FERRULE_API unsigned short get_bufsize(void);
/* The image's 16-bit byte sum; below 0x1000 its high byte's nibbles are swapped. 0 for an empty buffer. */
FERRULE_API unsigned short get_chsum(void);
/* The text of the last error; successful calls leave it as it is. */
FERRULE_API const char* get_LastError(void);
/* 0 selects the port at 0x278, 1 at 0x378, 2 at 0x3BC, any other index keeps it; returns the base in use. */
FERRULE_API unsigned short set_Port(unsigned char index);

#ifdef __cplusplus
}
#endif
