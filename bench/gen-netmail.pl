#!/usr/bin/perl
# Writes stored messages (*.msg) for the robot's benchmark into a folder, numbered from 2 up:
#   perl gen-netmail.pl FOLDER COUNT requests   one "S general hours" for FAQ at 2:5020/2
#                                               from each message, every one from its own node
#   perl gen-netmail.pl FOLDER COUNT other      netmail to other names at 2:5020/2, with a
#                                               text of about 1 KiB: nothing for the robot
# Every message has the header fields and kludges crashmail writes (INTL, MSGID, Via) and
# the attribute Private and Sent, as a tossed netmail has. The output is the same every run.
use strict;
use warnings;

my ($folder, $count, $kind) = @ARGV;
die "usage: gen-netmail.pl FOLDER COUNT requests|other\n"
  unless defined $kind && $count =~ /^\d+$/ && ($kind eq 'requests' || $kind eq 'other');

my @names = ('Sysop 2', 'Ann User', 'All', 'Bob Smith', 'AreaFix');
my $filler = join('', map { "Line $_ of a long netmail that the robot has no business reading.\r" } 1 .. 15);

for my $i (1 .. $count) {
  # Senders are 2:5021/1 .. 2:5021/30000, then the next net, so no node sends twice.
  my $net = 5021 + int(($i - 1) / 30000);
  my $node = ($i - 1) % 30000 + 1;
  my $serial = sprintf '%08x', 0x10000000 + $i;
  my ($to, $subject, $body);
  if ($kind eq 'requests') {
    ($to, $subject, $body) = ('FAQ', "Request $i", "S general hours\r");
  } else {
    ($to, $subject, $body) = ($names[$i % @names], "Message $i", $filler);
  }
  my $text = "\x01INTL 2:5020/2 2:$net/$node\r\x01MSGID: 2:$net/$node.0 $serial\r" . $body
           . "\x01Via 2:$net/$node \@20261222.071706 CrashMail II/Linux 1.7\r";
  my $header = pack('a36 a36 a72 a20 v13', "User $i", $to, $subject, '22 Dec 26  07:17:06',
                    0, 2, $node, 0, $net, 5020, 2, 2, 0, 0, 0, 0x0009, 0);
  my $name = sprintf '%s/%d.msg', $folder, $i + 1;
  open(my $out, '>:raw', $name) or die "gen-netmail.pl: $name: $!\n";
  print $out $header, $text, "\0" or die "gen-netmail.pl: $name: $!\n";
  close($out) or die "gen-netmail.pl: $name: $!\n";
}
