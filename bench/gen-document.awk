# Writes a text document of random lines of 0 to 200 bytes until it holds at least `size`
# bytes. Lines end with CR LF when eol is "crlf", with LF otherwise. The same seed gives the
# same bytes under every awk: the random numbers come from a Park-Miller generator whose
# products stay exact in a double, not from the awk's own rand().
#   awk -v size=BYTES -v eol=crlf|lf -v seed=N -f gen-document.awk > doc
function next_random() { state = (state * 16807) % 2147483647; return state }
BEGIN {
  state = seed > 0 ? seed : 1
  chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-()'!?"
  nchars = length(chars)
  # A pool of random text; each line is a random slice of it.
  pool = ""
  for (i = 0; i < 8192; ++i) pool = pool substr(chars, next_random() % nchars + 1, 1)
  ending = eol == "crlf" ? "\r\n" : "\n"
  written = 0
  while (written < size) {
    len = next_random() % 201
    line = substr(pool, next_random() % (8192 - 200) + 1, len)
    printf "%s%s", line, ending
    written += len + length(ending)
  }
}
