// Jpeg files through the header check and the decoder.
#include "DecodeTarget.h"

ORVANE_DECODE_FUZZER(Jpeg)
