# Writes a control file: the settings lines, then `lists` FAQ lists of `topics` topic entries
# each (lists * (topics + 1) catalogue lines). Every third list has its topics indented by two
# blanks, every fifth by a tab; headings stay at the start of the line so that grep '^\['
# counts them. Deterministic: no random numbers at all.
#   awk -v lists=N -v topics=M -v base=DOCFOLDER/ -f gen-catalogue.awk > name.Ctl
BEGIN {
  printf "; Generated catalogue for the benchmark\r\n"
  printf "ADDRESS 2:5020/1042\r\n"
  printf "MAILPATH /var/spool/fido/\r\n"
  printf "BASEPATH %s\r\n", base
  for (l = 1; l <= lists; ++l) {
    printf "[list%05d] Frequently asked questions, volume %d of the archive\r\n", l, l
    indent = (l % 5 == 0) ? "\t" : (l % 3 == 0) ? "  " : ""
    for (t = 1; t <= topics; ++t) {
      printf "%stopic%03d  doc%03d.txt  How to do thing %d of list %d, and why\r\n", \
        indent, t, t % 20, t, l
    }
  }
}
