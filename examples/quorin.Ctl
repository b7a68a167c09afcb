; Quorin control file for the Harbour Light BBS.
; Settings come first; the catalogue of FAQ lists follows the line that completes them.

; Our node address (zone:net/node[.point][@domain]).
ADDRESS 2:2448/1033@fidonet

; Where the mail robot keeps its *.MSG files. Quorin itself never reads them.
MAILPATH /var/spool/ftn/netmail/

; The folder of the documents; it must end with a separator.
BASEPATH /srv/quorin/docs/

; ------------------------------------------------------------------------
; The catalogue. A heading opens a list: [name] description.
; Topics under it: topic, file name, one blank, description. Blanks after the
; topic may line things up; further blanks after the file name would be shown.

[general] Harbour Light BBS: general questions
  about     about.txt Who we are and how to reach us
  hours     hours.txt When the board is up
  rules     rules.txt House rules for all users
  newuser   newuser.txt First steps for new callers

[mail] Netmail and echomail
  netmail   netmail.txt Sending netmail through this node
  echomail  echomail.txt Which echo areas we carry and how to link
  ; areafix is answered by the tosser, not here
  points    points.txt Running a point off this node

[files] File areas and file requests
  areas     areas.txt The file areas and what they hold
  freq      freq.txt Requesting files by netmail
  upload    upload.txt Uploading and the upload ratio

[tech] Technical notes
  modem     modem.txt Modem settings that work with our lines
  software  software.txt The software behind this board
