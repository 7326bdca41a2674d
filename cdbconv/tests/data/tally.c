/* The second module: defines the global that shapes.c declares extern, and a function with a static
   local. */
int tally = 3;

int bump(int by)
{
    static int calls;
    calls++;
    tally += by;
    return tally + calls;
}
