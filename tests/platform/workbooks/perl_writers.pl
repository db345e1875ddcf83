#!/usr/bin/perl
# Makes the workbooks Perl's writers write for the reader tests (committed beside this script,
# so the tests need neither writer): Spreadsheet::WriteExcel (Debian's
# libspreadsheet-writeexcel-perl) and Excel::Writer::XLSX (libexcel-writer-xlsx-perl).
#
#     perl_writers.pl FOLDER
#
# texto_vazio_writeexcel.xls holds the cells of planilha.fods (the formulas' results kept as
# values) with one cell written as an empty text, which WriteExcel keeps as a string of no
# characters in the shared strings. formula_writeexcel.xls and formula_excel_writer_xlsx.xlsx
# hold the same cells with a price and a name from formulas given no result: both writers keep
# 0 for them and ask the program that opens the book to calculate it.
# formula_resultado_writeexcel.xls holds them with the results given: WriteExcel keeps the
# name's, which has accents, as UTF-16 with its bytes swapped. grafico_primeiro_writeexcel.xls
# and grafico_primeiro_excel_writer_xlsx.xlsx hold the cells of planilha.fods after a chart
# sheet, the book's first.
#
# The name from a formula with its result given, kept by WriteExcel as one byte a character
# when it is a Latin-1 string of bytes (formula_nome_latin1_writeexcel.xls) and as UTF-16 with
# its bytes swapped when it is a string of characters: of Central Europe
# (formula_nome_europa_central_writeexcel.xls) or Chinese (formula_nome_chines_writeexcel.xls).
#
# Books calculated (a quantity from ROUND() with its result given) with one formula given the
# empty text for a result: of the next line's price (formula_copia_numero_vazia_writeexcel.xls)
# or name (formula_copia_texto_vazia_writeexcel.xls), UPPER() and TRIM() of the name
# (formula_maiusculas_vazia_writeexcel.xls, formula_arrumar_vazia_writeexcel.xls); and one whose
# formulas truly give the empty text, the cells of planilha.fods all the same
# (formula_vazia_writeexcel.xls): the value of a cell written as an empty text, an IF() whose
# result is "", TRIM() of spaces. formula_vazia_outra_aba_writeexcel.xls holds on its first sheet
# only the value of a cell written as an empty text, and the book's calculated formula on a sheet
# after it.
#
# Names beyond ASCII from formulas with their results given, each kept by WriteExcel as UTF-16
# with its bytes swapped: a formula made of a text constant alone, whose tokens hold the name as
# it is (formula_<name>_constante_writeexcel.xls), and one that gives the value of a cell written
# with the name beside it (formula_<name>_copia_writeexcel.xls), for a Chinese name of two
# characters (chines), "Ñ" (enhe), "€" (euro), an emoji (emoji), and an ASCII "S" handed as a
# string of characters (s); and the Chinese name from a cell of another sheet, which the book
# cannot show to be right (formula_chines_outra_aba_writeexcel.xls), and a name with accents from
# a cell of another sheet, the same (formula_nome_outra_aba_writeexcel.xls).
use strict;
use warnings;
use utf8;

use Excel::Writer::XLSX;
use Spreadsheet::WriteExcel;

my $folder = shift or die "usage: $0 FOLDER\n";

# The cells of planilha.fods as the sheet shows them: [date, format] for dates, undef for none.
my @planilha = (
    ['CODIGO', 'DESCRICAO', 'LOTE', 'VALIDADE', 'QTD', 'PRECO', 'IPI', 'NOME', 'CNPJ', 'CEP', 'REGIAO', 'UF',
     'CADASTRO'],
    ['SAN-01', 'sandália de couro', 'L-100', ['2026-05-30T', 'dd/mm/yyyy'], 10, 95.46, 5, 'Calçados Ação Ltda',
     4252011000110, 1310100, 3, 'SP', ['2026-06-15T14:30', 'dd/mm/yyyy hh:mm']],
    ['BOT-02', 'bota cano médio', 'L-200', ['2026-12-31T', 'dd/mm/yyyy'], 8, 120.5, '10.50', 'Loja Ótica',
     '11.222.333/0001-81', '89201-100'],
    ['CIN-03', undef, undef, undef, 3, '1.234,56', undef, 'Joana Dárc', 1234567890, undef, undef, 'SC'],
);

# Writes the cells into a new book of either writer, its sheet named Plan1; $extra then writes
# over them. With $chart, a chart sheet of the quantities comes first.
sub write_book {
    my ($class, $path, $extra, $chart) = @_;
    my $book = $class->new($path) or die "$path: $!\n";
    my $graph = $chart ? $book->add_chart(type => 'column', name => 'Grafico') : undef;
    my $sheet = $book->add_worksheet('Plan1');
    $graph->add_series(values => '=Plan1!$E$2:$E$4') if $graph;
    my %formats;
    for my $r (0 .. $#planilha) {
        for my $c (0 .. $#{ $planilha[$r] }) {
            my $value = $planilha[$r][$c];
            next unless defined $value;
            if (ref $value) {
                my $format = $formats{ $value->[1] } //= $book->add_format(num_format => $value->[1]);
                $sheet->write_date_time($r, $c, $value->[0], $format);
            } elsif ($value =~ /^-?\d+(\.\d+)?$/ && $value !~ /^0\d/ && $value ne '10.50') {
                $sheet->write_number($r, $c, $value);
            } else {
                $sheet->write_string($r, $c, $value);
            }
        }
    }
    $extra->($sheet, $book) if $extra;
    $book->close() or die "$path: $!\n";
}

# A price and a name from formulas, with no result given.
my $formulas = sub {
    my ($sheet) = @_;
    $sheet->write_formula('F2', '=ROUND(95.456,2)');
    $sheet->write_formula('H2', '="Calçados "&"Ação Ltda"');
};

# The same, with their results given.
my $results = sub {
    my ($sheet) = @_;
    $sheet->write_formula('F2', '=ROUND(95.456,2)', undef, 95.46);
    $sheet->write_formula('H2', '="Calçados "&"Ação Ltda"', undef, 'Calçados Ação Ltda');
};

# A name from a formula with that result given.
sub named {
    my ($name) = @_;
    return sub { $_[0]->write_formula('H2', '="' . $name . '"', undef, $name) };
}
my $latin1 = 'Calçados Ação Ltda';
utf8::downgrade($latin1);

# The quantity from ROUND() with its result, and a formula at $cell given the empty text.
sub empty_result {
    my ($cell, $formula) = @_;
    return sub {
        $_[0]->write_formula('E2', '=ROUND(9.6,0)', undef, 10);
        $_[0]->write_formula($cell, $formula, undef, '');
    };
}

write_book('Spreadsheet::WriteExcel', "$folder/texto_vazio_writeexcel.xls", sub { $_[0]->write_string('L3', '') });
write_book('Spreadsheet::WriteExcel', "$folder/formula_writeexcel.xls", $formulas);
write_book('Excel::Writer::XLSX', "$folder/formula_excel_writer_xlsx.xlsx", $formulas);
write_book('Spreadsheet::WriteExcel', "$folder/formula_resultado_writeexcel.xls", $results);
write_book('Spreadsheet::WriteExcel', "$folder/grafico_primeiro_writeexcel.xls", undef, 1);
write_book('Excel::Writer::XLSX', "$folder/grafico_primeiro_excel_writer_xlsx.xlsx", undef, 1);
write_book('Spreadsheet::WriteExcel', "$folder/formula_nome_latin1_writeexcel.xls", named($latin1));
write_book('Spreadsheet::WriteExcel', "$folder/formula_nome_europa_central_writeexcel.xls", named('Łódź & Filhos Ltda'));
write_book('Spreadsheet::WriteExcel', "$folder/formula_nome_chines_writeexcel.xls", named('中文一'));
write_book('Spreadsheet::WriteExcel', "$folder/formula_copia_numero_vazia_writeexcel.xls", empty_result('F2', '=F3'));
write_book('Spreadsheet::WriteExcel', "$folder/formula_copia_texto_vazia_writeexcel.xls", empty_result('H2', '=H3'));
write_book('Spreadsheet::WriteExcel', "$folder/formula_maiusculas_vazia_writeexcel.xls",
           empty_result('H2', '=UPPER("calçados ação ltda")'));
write_book('Spreadsheet::WriteExcel', "$folder/formula_arrumar_vazia_writeexcel.xls",
           empty_result('H2', '=TRIM("  Calçados Ação Ltda ")'));
write_book('Spreadsheet::WriteExcel', "$folder/formula_vazia_writeexcel.xls", sub {
    my ($sheet) = @_;
    $sheet->write_formula('E2', '=ROUND(9.6,0)', undef, 10);
    $sheet->write_string('L3', '');
    $sheet->write_formula('K3', '=L3', undef, '');
    $sheet->write_formula('M3', '=IF(E3>10,"caro","")', undef, '');
    $sheet->write_formula('B4', '=TRIM("   ")', undef, '');
});
# The name from a formula given it for a result: a text constant, or the value of H3 written
# with the name.
my %names = (chines => '李明', enhe => 'Ñ', euro => '€', emoji => '😀', s => 'S');
utf8::upgrade($names{s});
for my $name (sort keys %names) {
    my $text = $names{$name};
    write_book('Spreadsheet::WriteExcel', "$folder/formula_${name}_constante_writeexcel.xls", named($text));
    write_book('Spreadsheet::WriteExcel', "$folder/formula_${name}_copia_writeexcel.xls", sub {
        $_[0]->write_string('H3', $text);
        $_[0]->write_formula('H2', '=H3', undef, $text);
    });
}
write_book('Spreadsheet::WriteExcel', "$folder/formula_chines_outra_aba_writeexcel.xls", sub {
    my ($sheet, $book) = @_;
    $book->add_worksheet('Tabela')->write_string('A1', $names{chines});
    $sheet->write_formula('H2', '=Tabela!A1', undef, $names{chines});
});
write_book('Spreadsheet::WriteExcel', "$folder/formula_nome_outra_aba_writeexcel.xls", sub {
    my ($sheet, $book) = @_;
    $book->add_worksheet('Tabela')->write_string('A1', 'Calçados São João');
    $sheet->write_formula('H2', '=Tabela!A1', undef, 'Calçados São João');
});
write_book('Spreadsheet::WriteExcel', "$folder/formula_vazia_outra_aba_writeexcel.xls", sub {
    my ($sheet, $book) = @_;
    $sheet->write_string('L3', '');
    $sheet->write_formula('K3', '=L3', undef, '');
    $book->add_worksheet('Tabela')->write_formula('A1', '=ROUND(95.456,2)', undef, 95.46);
});
