/* Locals on the stack: compiled with --stack-auto, so the locals are addressed through bp. */
int sum(int a, int b, int c)
{
    int total = a + b;
    int scaled[2];
    scaled[0] = total * c;
    scaled[1] = scaled[0] + a;
    return scaled[1];
}

void main(void)
{
    volatile int result = sum(1, 2, 3);
    (void)result;
}
