/* The frame pointer that stack-relative locals are addressed through, compiled with --debug so that
   the debug file names it. */
__data unsigned char bp;
