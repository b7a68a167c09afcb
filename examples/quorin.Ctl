; Quorin control file for the Harbour Light BBS.
; Settings come first; the catalogue of FAQ lists follows the line that completes them.

; Our node address (zone:net/node[.point][@domain]).
ADDRESS 2:2448/1033@fidonet

; The companions' settings go here too, above MAILPATH and BASEPATH. Unlike the
; values of quorin's own settings, each takes the rest of its line: a ";" there is
; part of the value (ROBOTNAME FAQ ; x names the robot "FAQ ; x"), so comments go
; on lines of their own. Remove the "; " in front of a line to use it.
; quorin-robot(1), which answers netmail requests in MAILPATH:
; ROBOTNAME FAQ
; REQUESTLIMIT 20
; REPLYSIZE 16384
; REPLYPARTS 10
; RUNLIMIT 200
; DAYLIMIT 50
; CHARSET CP437 2
; The tosser's busy file (crashmail: its settings file's name with .busy), which
; the robot holds while it names replies; set it whenever the tosser honours one:
; TOSSERLOCK /etc/crashmail/crashmail.prefs.busy
; quorin-freq(1), which answers file requests by magic name:
; FREQNAME FAQ
; FREQLIMIT 10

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
