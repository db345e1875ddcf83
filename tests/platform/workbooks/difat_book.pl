#!/usr/bin/perl
# Makes grande_writeexcel.xls, a sound book of 3.000 product lines (code, name, quantity, price)
# as Spreadsheet::WriteExcel writes it, whose allocation table takes several sectors.
use strict;
use warnings;
use utf8;

use Spreadsheet::WriteExcel;

my $folder = shift or die "usage: $0 FOLDER\n";
my $book = Spreadsheet::WriteExcel->new("$folder/grande_writeexcel.xls") or die "$!\n";
my $sheet = $book->add_worksheet('Plan1');
$sheet->write_string(0, $_, (qw(CODIGO DESCRICAO QTD PRECO))[$_]) for 0 .. 3;
for my $line (1 .. 3000) {
    $sheet->write_string($line, 0, sprintf('REF-%05d', $line));
    $sheet->write_string($line, 1, "camiseta modelo $line");
    $sheet->write_number($line, 2, $line % 97);
    $sheet->write_number($line, 3, ($line % 1000) / 8 + 10);
}
$book->close() or die "$!\n";
