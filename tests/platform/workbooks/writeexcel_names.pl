#!/usr/bin/perl
# Makes WriteExcel's books of clients named by formulas with their results given, for the reader
# tests (make_formula_workbooks.sh saves them again by gnumeric): the names "一", "赵军", "数字" and "주식회사"
# typed in column C and given again in column D by =C2 (copia), =C2&"" (junta), a text constant
# (constante) or =Tabela!A2 of a second sheet (outra_aba). WriteExcel keeps each result beyond
# Latin-1 as UTF-16 with the bytes of its characters swapped.
use strict;
use warnings;
use utf8;

use Spreadsheet::WriteExcel;

my $folder = shift or die "usage: $0 FOLDER\n";
my @names = ('一', '赵军', '数字', '주식회사');
my %formulas = (
    copia => sub { "=C$_[0]" },
    junta => sub { "=C$_[0]&\"\"" },
    constante => sub { "=\"$_[1]\"" },
    outra_aba => sub { "=Tabela!A$_[0]" },
);
for my $kind (sort keys %formulas) {
    my $book = Spreadsheet::WriteExcel->new("$folder/nomes_${kind}_writeexcel.xls") or die "$kind: $!\n";
    my $sheet = $book->add_worksheet('Plan1');
    my $other = $book->add_worksheet('Tabela');
    $sheet->write_string(0, $_, (qw(CODIGO CNPJ RAZAO NOME))[$_]) for 0 .. 3;
    for my $i (0 .. $#names) {
        my $line = $i + 2;
        $sheet->write_number($line - 1, 0, $i + 1);
        $sheet->write_string($line - 1, 1, sprintf('00.123.456/000%d-4%d', $i + 1, $i));
        $sheet->write_string($line - 1, 2, $names[$i]);
        $other->write_string($line - 1, 0, $names[$i]);
        $sheet->write_formula($line - 1, 3, $formulas{$kind}->($line, $names[$i]), undef, $names[$i]);
    }
    $book->close() or die "$kind: $!\n";
}
