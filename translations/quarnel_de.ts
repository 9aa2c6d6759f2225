<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>About Quarnel</source>
        <translation>Über Quarnel</translation>
    </message>
    <message>
        <source>An editor for the build profiles of Total Annihilation&apos;s computer players. Comments, bug reports and unit sets are welcome:</source>
        <translation>Ein Editor für die Bauprofile der Computerspieler von Total Annihilation. Anmerkungen, Fehlerberichte und Einheitensätze sind willkommen:</translation>
    </message>
    <message>
        <source>Write to the makers of Quarnel</source>
        <translation>An die Entwickler von Quarnel schreiben</translation>
    </message>
    <message>
        <source>Visit the Quarnel web site</source>
        <translation>Die Website von Quarnel besuchen</translation>
    </message>
    <message>
        <source>Quarnel is free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later), and comes with no warranty.</source>
        <translation>Quarnel ist freie Software unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later), und wird ohne jede Gewährleistung geliefert.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>AiProfileReader</name>
    <message>
        <source>Processing... &apos;%1&apos;</source>
        <translation>Verarbeite... &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Could not open &apos;%1&apos;: %2.</source>
        <translation>&apos;%1&apos; konnte nicht geöffnet werden: %2.</translation>
    </message>
</context>
<context>
    <name>AiProfileWriter</name>
    <message>
        <source>Saving ... &apos;%1&apos;</source>
        <translation>Speichere ... &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>ArchivePasses</name>
    <message>
        <source>Processing units...</source>
        <translation>Verarbeite Einheiten...</translation>
    </message>
    <message>
        <source>Unpacking &apos;%1&apos; from &apos;%2&apos; ...</source>
        <translation>Entpacke &apos;%1&apos; aus &apos;%2&apos; ...</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Übersprungen: %1</translation>
    </message>
</context>
<context>
    <name>BuildMixChart</name>
    <message>
        <source>Easy</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Schwer</translation>
    </message>
    <message>
        <source>%1 (%2 %)</source>
        <translation>%1 (%2 %)</translation>
    </message>
    <message>
        <source>%1: no included units</source>
        <translation>%1: keine aufgenommenen Einheiten</translation>
    </message>
    <message>
        <source>%1: 1 included unit, total weight %2</source>
        <translation>%1: 1 aufgenommene Einheit, Gesamtgewicht %2</translation>
    </message>
    <message>
        <source>%1: %2 included units, total weight %3</source>
        <translation>%1: %2 aufgenommene Einheiten, Gesamtgewicht %3</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Abschnitt</translation>
    </message>
    <message>
        <source>Share of weight</source>
        <translation>Anteil am Gewicht</translation>
    </message>
    <message>
        <source>In no section (not saved)</source>
        <translation>In keinem Abschnitt (nicht gespeichert)</translation>
    </message>
    <message>
        <source>No units</source>
        <translation>Keine Einheiten</translation>
    </message>
</context>
<context>
    <name>BuildMixExport</name>
    <message>
        <source>The build mix could not be written as %1 to &apos;%2&apos;.</source>
        <translation>Der Baumix konnte nicht als %1 nach &apos;%2&apos; geschrieben werden.</translation>
    </message>
    <message>
        <source>This build of Quarnel has no SVG support (Qt SVG was missing when it was built), so &apos;%1&apos; was not written. Export as PNG instead.</source>
        <translation>Diese Ausgabe von Quarnel kann kein SVG schreiben (Qt SVG fehlte beim Bauen), daher wurde &apos;%1&apos; nicht geschrieben. Exportieren Sie stattdessen als PNG.</translation>
    </message>
</context>
<context>
    <name>BuildMixWindow</name>
    <message>
        <source>Build Mix</source>
        <translation>Baumix</translation>
    </message>
    <message>
        <source>A share is the part of a side&apos;s total weight that a section&apos;s included units hold: how strongly the profile leans, not what the game will build.</source>
        <translation>Ein Anteil ist der Teil des Gesamtgewichts einer Seite, den die aufgenommenen Einheiten eines Abschnitts tragen: wie stark das Profil dorthin neigt, nicht was das Spiel bauen wird.</translation>
    </message>
    <message>
        <source>Export &amp;PNG...</source>
        <translation>Als &amp;PNG exportieren...</translation>
    </message>
    <message>
        <source>Export &amp;SVG...</source>
        <translation>Als &amp;SVG exportieren...</translation>
    </message>
    <message>
        <source>This build of Quarnel writes PNG pictures only</source>
        <translation>Diese Ausgabe von Quarnel schreibt nur PNG-Bilder</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>This build of Quarnel has no SVG support (Qt SVG was missing when it was built). Export as PNG instead.</source>
        <translation>Diese Ausgabe von Quarnel kann kein SVG schreiben (Qt SVG fehlte beim Bauen). Exportieren Sie stattdessen als PNG.</translation>
    </message>
    <message>
        <source>Export as SVG</source>
        <translation>Als SVG exportieren</translation>
    </message>
    <message>
        <source>Export as PNG</source>
        <translation>Als PNG exportieren</translation>
    </message>
</context>
<context>
    <name>BuildSetDialog</name>
    <message>
        <source>Build Set</source>
        <translation>Bauauswahl</translation>
    </message>
    <message>
        <source>Unit category</source>
        <translation>Einheitenkategorie</translation>
    </message>
    <message>
        <source>Check off units you do not want to include in your AI</source>
        <translation>Haken Sie die Einheiten ab, die Ihre KI nicht enthalten soll</translation>
    </message>
    <message>
        <source>Check off units you do not want to include in your final profile</source>
        <translation>Haken Sie die Einheiten ab, die Ihr fertiges Profil nicht enthalten soll</translation>
    </message>
</context>
<context>
    <name>Category</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Commanders</source>
        <translation>Kommandeure</translation>
    </message>
    <message>
        <source>Aircraft</source>
        <translation>Flugzeuge</translation>
    </message>
    <message>
        <source>Defenses</source>
        <translation>Verteidigung</translation>
    </message>
    <message>
        <source>Kbots</source>
        <translation>Kbots</translation>
    </message>
    <message>
        <source>Plants</source>
        <translation>Fabriken</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Rohstoffe</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marine</translation>
    </message>
    <message>
        <source>Specials</source>
        <translation>Spezial</translation>
    </message>
    <message>
        <source>Vehicles</source>
        <translation>Fahrzeuge</translation>
    </message>
    <message>
        <source>Workers</source>
        <translation>Arbeiter</translation>
    </message>
</context>
<context>
    <name>CategoryView</name>
    <message>
        <source>This process may take a few minutes to complete and may cause your system to not respond temporarily.<byte value="xd"/>
<byte value="xd"/>
Continue?</source>
        <translation>Dieser Vorgang kann einige Minuten dauern, und Ihr System reagiert währenddessen womöglich nicht.<byte value="xd"/>
<byte value="xd"/>
Fortfahren?</translation>
    </message>
    <message>
        <source>Not all units have been loaded due to decrease in available resources.<byte value="xd"/>
<byte value="xd"/>
YES to display currently loaded unit<byte value="xd"/>
NO to attempt to finish all units<byte value="xd"/>
<byte value="xd"/>
Display currently loaded units?</source>
        <translation>Weil die verfügbaren Ressourcen knapp wurden, sind nicht alle Einheiten geladen.<byte value="xd"/>
<byte value="xd"/>
JA zeigt die bisher geladenen Einheiten<byte value="xd"/>
NEIN versucht, alle Einheiten fertig zu laden<byte value="xd"/>
<byte value="xd"/>
Die bisher geladenen Einheiten anzeigen?</translation>
    </message>
    <message>
        <source>Not enough system resources (GDI) to finish operation.</source>
        <translation>Nicht genug Systemressourcen (GDI), um den Vorgang abzuschließen.</translation>
    </message>
    <message>
        <source>Getting units...</source>
        <translation>Hole Einheiten...</translation>
    </message>
</context>
<context>
    <name>CheckProfileDialog</name>
    <message>
        <source>Check Profile</source>
        <translation>Profil prüfen</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>What a save does</source>
        <translation>Was beim Speichern geschieht</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the list as tab-separated text</source>
        <translation>Die Liste als tabulatorgetrennten Text kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1
A save keeps every line of it.</source>
        <translation>%1
Beim Speichern bleibt jede Zeile erhalten.</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>not-kept</source>
        <translation>nicht behalten</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>misread</source>
        <translation>falsch gelesen</translation>
    </message>
    <message>
        <source>absent</source>
        <translation>fehlend</translation>
    </message>
    <message>
        <source>clamped</source>
        <translation>gekappt</translation>
    </message>
    <message>
        <source>duplicate</source>
        <translation>doppelt</translation>
    </message>
    <message>
        <source>not-a-profile</source>
        <translation>kein Profil</translation>
    </message>
</context>
<context>
    <name>CompareDialog</name>
    <message>
        <source>Compare With</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Abschnitt</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Here</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>There</source>
        <translation>Dort</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the selected rows as tab-separated text</source>
        <translation>Die gewählten Zeilen als tabulatorgetrennten Text kopieren</translation>
    </message>
    <message>
        <source>&amp;Take Theirs</source>
        <translation>&amp;Deren übernehmen</translation>
    </message>
    <message>
        <source>Give the selected units the other profile&apos;s values</source>
        <translation>Den gewählten Einheiten die Werte des anderen Profils geben</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1
A save of each would write the same.</source>
        <translation>%1
Beide würden gleich gespeichert.</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Weight of %1</source>
        <translation>Gewicht von %1</translation>
    </message>
    <message>
        <source>Limit of %1</source>
        <translation>Limit von %1</translation>
    </message>
</context>
<context>
    <name>EntryRules</name>
    <message>
        <source>&apos;%1&apos; in &apos;%2&apos; is not a plain file name</source>
        <translation>&apos;%1&apos; in &apos;%2&apos; ist kein einfacher Dateiname</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in &apos;%2&apos; is larger than %3 MiB, the most %4 may be</source>
        <translation>&apos;%1&apos; in &apos;%2&apos; ist größer als %3 MiB, mehr darf %4 nicht haben</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in &apos;%2&apos;: the package inflates to more than %3 times its size; the rest of it is skipped</source>
        <translation>&apos;%1&apos; in &apos;%2&apos;: das Paket wird entpackt mehr als %3-mal so groß; sein Rest wird übersprungen</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in &apos;%2&apos;: the archive&apos;s files would decode to more than %3 times its size</source>
        <translation>&apos;%1&apos; in &apos;%2&apos;: die Dateien des Archivs wären dekodiert mehr als %3-mal so groß wie das Archiv</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: a file that is neither a unit file nor a picture</source>
        <translation>&apos;%1&apos;: eine Datei, die weder eine Einheitendatei noch ein Bild ist</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2 files that are neither unit files nor pictures</source>
        <translation>&apos;%1&apos;: %2 Dateien, die weder Einheitendateien noch Bilder sind</translation>
    </message>
    <message>
        <source>a unit picture</source>
        <translation>ein Einheitenbild</translation>
    </message>
    <message>
        <source>a unit file</source>
        <translation>eine Einheitendatei</translation>
    </message>
    <message>
        <source>a package entry</source>
        <translation>ein Paketeintrag</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>FileReader</name>
    <message>
        <source>Could not open &apos;%1&apos;: %2.</source>
        <translation>&apos;%1&apos; konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>it is larger than %1</source>
        <translation>die Datei ist größer als %1</translation>
    </message>
    <message>
        <source>Could not read &apos;%1&apos;: it is larger than %2, the most that is read.</source>
        <translation>&apos;%1&apos; konnte nicht gelesen werden: die Datei ist größer als %2, das Höchstmaß des Lesens.</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>es ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>it is a pipe, not a file</source>
        <translation>es ist eine Pipe, keine Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>es ist ein Socket, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Could not read &apos;%1&apos;: %2.</source>
        <translation>&apos;%1&apos; konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>reading it would wait for data that may never come</source>
        <translation>das Lesen würde auf Daten warten, die vielleicht nie kommen</translation>
    </message>
</context>
<context>
    <name>FileWriter</name>
    <message>
        <source>Could not save &apos;%1&apos;: %2.</source>
        <translation>&apos;%1&apos; konnte nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the folder &apos;%1&apos; does not exist</source>
        <translation>der Ordner &apos;%1&apos; existiert nicht</translation>
    </message>
    <message>
        <source>the file exists</source>
        <translation>die Datei existiert bereits</translation>
    </message>
    <message>
        <source>it is on the kernel&apos;s %1 file system, which holds no files to save</source>
        <translation>die Datei liegt im Dateisystem %1 des Kernels, das keine Dateien zum Speichern aufnimmt</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>die Datei ist nicht geöffnet</translation>
    </message>
</context>
<context>
    <name>FindUnitDialog</name>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Unit name</source>
        <translation>Einheitenname</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Find Unit</source>
        <translation>Einheit suchen</translation>
    </message>
    <message>
        <source>&amp;Look for:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Part of a name, unit name or description</source>
        <translation>Teil eines Namens, Einheitennamens oder einer Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>Show the unit&apos;s panel (Enter)</source>
        <translation>Das Feld der Einheit anzeigen (Eingabetaste)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 of %2 units</source>
        <translation>%1 von %2 Einheiten</translation>
    </message>
    <message>
        <source>1 unit</source>
        <translation>1 Einheit</translation>
    </message>
    <message>
        <source>%1 units</source>
        <translation>%1 Einheiten</translation>
    </message>
    <message>
        <source>There are no units to show.</source>
        <translation>Es gibt keine Einheiten zum Anzeigen.</translation>
    </message>
    <message>
        <source>No unit matches &quot;%1&quot;.</source>
        <translation>Keine Einheit passt zu „%1“.</translation>
    </message>
</context>
<context>
    <name>FirstStart</name>
    <message>
        <source>The game folder &apos;%1&apos; does not exist.</source>
        <translation>Der Spielordner &apos;%1&apos; existiert nicht.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; holds no Units folder.</source>
        <translation>Der Ordner &apos;%1&apos; enthält keinen Units-Ordner.</translation>
    </message>
    <message>
        <source>The sample units could not be copied from &apos;%1&apos; to &apos;%2&apos;.</source>
        <translation>Die Beispieleinheiten konnten nicht von &apos;%1&apos; nach &apos;%2&apos; kopiert werden.</translation>
    </message>
    <message>
        <source>No units found in &apos;%1&apos;.</source>
        <translation>In &apos;%1&apos; wurden keine Einheiten gefunden.</translation>
    </message>
</context>
<context>
    <name>FirstStartDialog</name>
    <message>
        <source>Welcome to Quarnel</source>
        <translation>Willkommen bei Quarnel</translation>
    </message>
    <message>
        <source>No units were found in &apos;%1&apos;. Where should Quarnel take its units from?</source>
        <translation>In &apos;%1&apos; wurden keine Einheiten gefunden. Woher soll Quarnel seine Einheiten nehmen?</translation>
    </message>
    <message>
        <source>&amp;Import from the game&apos;s folder...</source>
        <translation>Aus dem Spielordner &amp;importieren...</translation>
    </message>
    <message>
        <source>Use a &amp;folder that holds a Units folder...</source>
        <translation>Einen &amp;Ordner mit einem Units-Ordner verwenden...</translation>
    </message>
    <message>
        <source>Use the &amp;sample units</source>
        <translation>Die &amp;mitgelieferten Beispieleinheiten verwenden</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Choose the game&apos;s folder</source>
        <translation>Den Spielordner wählen</translation>
    </message>
    <message>
        <source>Choose a folder that holds a Units folder</source>
        <translation>Einen Ordner wählen, der einen Units-Ordner enthält</translation>
    </message>
</context>
<context>
    <name>HpiArchive</name>
    <message>
        <source>&apos;%1&apos; cannot be opened: %2</source>
        <translation>&apos;%1&apos; kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>not a game archive (too short)</source>
        <translation>kein Archiv des Spiels (zu kurz)</translation>
    </message>
    <message>
        <source>not a game archive</source>
        <translation>kein Archiv des Spiels</translation>
    </message>
    <message>
        <source>a saved game, not a data archive</source>
        <translation>ein gespeichertes Spiel, kein Datenarchiv</translation>
    </message>
    <message>
        <source>an archive of TA: Kingdoms (version 0x00020000)</source>
        <translation>ein Archiv von TA: Kingdoms (Version 0x00020000)</translation>
    </message>
    <message>
        <source>unknown archive version 0x%1</source>
        <translation>unbekannte Archivversion 0x%1</translation>
    </message>
    <message>
        <source>damaged directory (bad size or position)</source>
        <translation>beschädigtes Verzeichnis (falsche Größe oder Lage)</translation>
    </message>
    <message>
        <source>cannot read the directory</source>
        <translation>das Verzeichnis kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>folders nested too deep</source>
        <translation>zu tief verschachtelte Ordner</translation>
    </message>
    <message>
        <source>a folder outside the directory</source>
        <translation>ein Ordner außerhalb des Verzeichnisses</translation>
    </message>
    <message>
        <source>a folder that loops</source>
        <translation>ein Ordner, der auf sich selbst zurückführt</translation>
    </message>
    <message>
        <source>an entry list outside the directory</source>
        <translation>eine Eintragsliste außerhalb des Verzeichnisses</translation>
    </message>
    <message>
        <source>a name outside the directory</source>
        <translation>ein Name außerhalb des Verzeichnisses</translation>
    </message>
    <message>
        <source>a name without its end</source>
        <translation>ein Name ohne Ende</translation>
    </message>
    <message>
        <source>an entry of unknown kind</source>
        <translation>ein Eintrag unbekannter Art</translation>
    </message>
    <message>
        <source>a file record outside the directory</source>
        <translation>ein Dateieintrag außerhalb des Verzeichnisses</translation>
    </message>
    <message>
        <source>&apos;%3&apos; in &apos;%1&apos;: a folder nested deeper than %2 folders</source>
        <translation>&apos;%3&apos; in &apos;%1&apos;: ein Ordner, der tiefer als %2 Ordner verschachtelt ist</translation>
    </message>
    <message>
        <source>its directory would take more than %1 times its size to hold</source>
        <translation>sein Verzeichnis bräuchte mehr als das %1-Fache seiner Größe an Speicher</translation>
    </message>
    <message>
        <source>damaged directory (%1)</source>
        <translation>beschädigtes Verzeichnis (%1)</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2 damaged entries (names longer than %3 bytes)</source>
        <translation>&apos;%1&apos;: %2 beschädigte Einträge (Namen länger als %3 Bytes)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in &apos;%2&apos; cannot be read: %3</source>
        <translation>&apos;%1&apos; in &apos;%2&apos; kann nicht gelesen werden: %3</translation>
    </message>
    <message>
        <source>the archive is not open</source>
        <translation>das Archiv ist nicht geöffnet</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>damaged (size %1 is too large)</source>
        <translation>beschädigt (die Größe %1 ist zu groß)</translation>
    </message>
    <message>
        <source>damaged (unknown compression %1)</source>
        <translation>beschädigt (unbekannte Kompression %1)</translation>
    </message>
    <message>
        <source>damaged (data outside the archive)</source>
        <translation>beschädigt (Daten außerhalb des Archivs)</translation>
    </message>
    <message>
        <source>chunk outside the archive</source>
        <translation>Block außerhalb des Archivs</translation>
    </message>
    <message>
        <source>bad chunk header</source>
        <translation>fehlerhafter Blockkopf</translation>
    </message>
    <message>
        <source>bad chunk size</source>
        <translation>fehlerhafte Blockgröße</translation>
    </message>
    <message>
        <source>chunk of the wrong size</source>
        <translation>Block mit falscher Größe</translation>
    </message>
    <message>
        <source>bad chunk checksum</source>
        <translation>fehlerhafte Prüfsumme eines Blocks</translation>
    </message>
    <message>
        <source>chunk %1 does not decode</source>
        <translation>Block %1 lässt sich nicht dekodieren</translation>
    </message>
    <message>
        <source>damaged (cannot read the data)</source>
        <translation>beschädigt (die Daten können nicht gelesen werden)</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>damaged (chunk table outside the archive)</source>
        <translation>beschädigt (Blocktabelle außerhalb des Archivs)</translation>
    </message>
    <message>
        <source>damaged (%1)</source>
        <translation>beschädigt (%1)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not in &apos;%2&apos;</source>
        <translation>&apos;%1&apos; ist nicht in &apos;%2&apos; enthalten</translation>
    </message>
</context>
<context>
    <name>ImportRun</name>
    <message>
        <source>Waiting for another import into &apos;%1&apos; to finish...</source>
        <translation>Warte auf das Ende eines anderen Imports nach &apos;%1&apos;...</translation>
    </message>
    <message>
        <source>it is a link</source>
        <translation>es ist eine Verknüpfung</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is no regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it cannot be made or locked</source>
        <translation>sie kann nicht angelegt oder gesperrt werden</translation>
    </message>
    <message>
        <source>The import stopped: the lock file &apos;%1&apos; cannot be taken (%2)</source>
        <translation>Der Import wurde beendet: die Sperrdatei &apos;%1&apos; kann nicht belegt werden (%2)</translation>
    </message>
    <message>
        <source>Reading Total Annihilation Directory...</source>
        <translation>Lese den Ordner von Total Annihilation...</translation>
    </message>
</context>
<context>
    <name>ImportSummaryText</name>
    <message>
        <source>a name that could leave the Units folder</source>
        <translation>ein Name, der aus dem Units-Ordner hinausführen könnte</translation>
    </message>
    <message>
        <source>larger than the cap for its kind</source>
        <translation>größer als die Obergrenze für seine Art</translation>
    </message>
    <message>
        <source>left out of a package that unpacks to more than its limit</source>
        <translation>ausgelassen aus einem Paket, das entpackt größer als seine Grenze wäre</translation>
    </message>
    <message>
        <source>its archive&apos;s files would unpack to more than the cap</source>
        <translation>die Dateien seines Archivs wären entpackt größer als die Obergrenze</translation>
    </message>
    <message>
        <source>encrypted (no password is asked for)</source>
        <translation>verschlüsselt (nach keinem Passwort wird gefragt)</translation>
    </message>
    <message>
        <source>a package&apos;s file that is neither a unit file nor a picture</source>
        <translation>eine Datei eines Pakets, die weder eine Einheitendatei noch ein Bild ist</translation>
    </message>
    <message>
        <source>another reason</source>
        <translation>ein anderer Grund</translation>
    </message>
    <message>
        <source>Taken, new in Units</source>
        <translation>Übernommen, neu in Units</translation>
    </message>
    <message>
        <source>Replaced with the source&apos;s bytes</source>
        <translation>Durch die Bytes der Quelle ersetzt</translation>
    </message>
    <message>
        <source>Left as they were</source>
        <translation>Unverändert gelassen</translation>
    </message>
    <message>
        <source>Skipped, %1</source>
        <translation>Übersprungen, %1</translation>
    </message>
    <message>
        <source>Skipped, could not be written</source>
        <translation>Übersprungen, konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Archives and packages not read, or only in part</source>
        <translation>Archive und Pakete, die nicht oder nur teilweise gelesen wurden</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Check Profile...</source>
        <translation>Profil &amp;prüfen...</translation>
    </message>
    <message>
        <source>&amp;Merge...</source>
        <translation>Zusa&amp;mmenführen...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Find Unit...</source>
        <translation>Einheit &amp;suchen...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>&amp;Build Set...</source>
        <translation>&amp;Bauauswahl...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;External...</source>
        <translation>E&amp;xtern...</translation>
    </message>
    <message>
        <source>&amp;Randomize...</source>
        <translation>&amp;Zufällig verteilen...</translation>
    </message>
    <message>
        <source>&amp;Side</source>
        <translation>&amp;Seite</translation>
    </message>
    <message>
        <source>&amp;Arm</source>
        <translation>&amp;Arm</translation>
    </message>
    <message>
        <source>&amp;Core</source>
        <translation>&amp;Core</translation>
    </message>
    <message>
        <source>&amp;Units</source>
        <translation>&amp;Einheiten</translation>
    </message>
    <message>
        <source>&amp;Type</source>
        <translation>&amp;Typ</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents...</source>
        <translation>&amp;Inhalt...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Build Set</source>
        <translation>Bauauswahl</translation>
    </message>
    <message>
        <source>The help page could not be found, neither at %1 nor at %2. Reinstalling Quarnel puts it back.</source>
        <translation>Die Hilfeseite wurde weder unter %1 noch unter %2 gefunden. Eine Neuinstallation von Quarnel stellt sie wieder her.</translation>
    </message>
    <message>
        <source>Quarnel Help</source>
        <translation>Quarnel-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>This will overwrite current weights and limits.  Continue?</source>
        <translation>Damit werden die jetzigen Gewichte und Limits überschrieben.  Fortfahren?</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufall</translation>
    </message>
    <message>
        <source>Randomize</source>
        <translation>Zufällig verteilen</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>Merge complete</source>
        <translation>Zusammenführen abgeschlossen</translation>
    </message>
    <message>
        <source>Save Changes to %1 now?</source>
        <translation>Änderungen an %1 jetzt speichern?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Saving &apos;%1&apos; in place would drop %2 and change %3 of it; File &gt; Check Profile... lists them.

Save over it, or save it under another name?</source>
        <translation>Beim Speichern an Ort und Stelle würden in &apos;%1&apos; %2 wegfallen und %3 geändert; Datei &gt; Profil prüfen... listet sie auf.

Die Datei überschreiben oder unter einem anderen Namen speichern?</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no longer there; it is taken off the recent files.</source>
        <translation>&apos;%1&apos; ist nicht mehr vorhanden; die Datei wird aus der Liste der zuletzt geöffneten entfernt.</translation>
    </message>
    <message>
        <source>There is no unit %1.</source>
        <translation>Es gibt keine Einheit %1.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its side &quot;%2&quot; has no item in the Side menu, which holds the sides %3.</source>
        <translation>%1 kann nicht angezeigt werden: seine Seite „%2“ hat keinen Eintrag im Menü Seite, das die Seiten %3 enthält.</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 cannot be shown: its class &quot;%2&quot; belongs to no category of the Type menu.</source>
        <translation>%1 kann nicht angezeigt werden: seine Klasse „%2“ gehört zu keiner Kategorie des Menüs Typ.</translation>
    </message>
    <message>
        <source>the %1 column of %2</source>
        <translation>die Spalte %1 von %2</translation>
    </message>
    <message>
        <source>%1 is not shown: %2 was not built, as its question was answered No.</source>
        <translation>%1 wird nicht angezeigt: %2 wurde nicht aufgebaut, da die Frage dazu mit Nein beantwortet wurde.</translation>
    </message>
    <message>
        <source>%1 is not shown: the build of %2 was stopped at low resources before it reached this unit.</source>
        <translation>%1 wird nicht angezeigt: der Aufbau von %2 wurde bei knappen Ressourcen beendet, bevor er diese Einheit erreichte.</translation>
    </message>
    <message>
        <source>%1 is not shown: the build of %2 ran out of memory before it reached this unit.</source>
        <translation>%1 wird nicht angezeigt: beim Aufbau von %2 ging der Speicher aus, bevor er diese Einheit erreichte.</translation>
    </message>
    <message>
        <source>%1 is not shown: %2 does not hold it.</source>
        <translation>%1 wird nicht angezeigt: %2 enthält die Einheit nicht.</translation>
    </message>
    <message>
        <source>1 line</source>
        <translation>1 Zeile</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 Zeilen</translation>
    </message>
    <message>
        <source>Com&amp;pare With...</source>
        <translation>&amp;Vergleichen mit...</translation>
    </message>
    <message>
        <source>&amp;Table...</source>
        <translation>&amp;Tabelle...</translation>
    </message>
    <message>
        <source>Build &amp;Mix...</source>
        <translation>Bau&amp;mix...</translation>
    </message>
    <message>
        <source>Take Theirs</source>
        <translation>Deren übernehmen</translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>Merge</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>Merging %1 with %2.  Please select the traits you would like to use.</source>
        <translation>%1 wird mit %2 zusammengeführt.  Bitte wählen Sie die Merkmale, die Sie übernehmen möchten.</translation>
    </message>
    <message>
        <source>Check the side and category whose weights and limits come from the second profile</source>
        <translation>Haken Sie die Seite und Kategorie an, deren Gewichte und Limits aus dem zweiten Profil kommen</translation>
    </message>
    <message>
        <source>Merging Hybrid AI...</source>
        <translation>Führe Hybrid-KI zusammen...</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>&amp;Look for new units? </source>
        <translation>Nach neuen &amp;Einheiten suchen? </translation>
    </message>
    <message>
        <source>&amp;Randomize unit settings?</source>
        <translation>Einheitenwerte zu&amp;fällig setzen?</translation>
    </message>
    <message>
        <source>Difficulty Options</source>
        <translation>Schwierigkeitsgrade</translation>
    </message>
    <message>
        <source>&amp;Easy</source>
        <translation>&amp;Leicht</translation>
    </message>
    <message>
        <source>% of overall values</source>
        <translation>% der Gesamtwerte</translation>
    </message>
    <message>
        <source>&amp;Medium</source>
        <translation>&amp;Mittel</translation>
    </message>
    <message>
        <source>&amp;Hard</source>
        <translation>&amp;Schwer</translation>
    </message>
    <message>
        <source>Slider Options</source>
        <translation>Schieberegler</translation>
    </message>
    <message>
        <source>&amp;Build Priority Maximum</source>
        <translation>Höchste &amp;Baupriorität</translation>
    </message>
    <message>
        <source>&amp;Unit Numbers Maximum</source>
        <translation>Höchste Stück&amp;zahl</translation>
    </message>
    <message>
        <source>During Startup...</source>
        <translation>Beim Start...</translation>
    </message>
    <message>
        <source>Easy</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Schwer</translation>
    </message>
    <message>
        <source>Build Priority Maximum</source>
        <translation>Höchste Baupriorität</translation>
    </message>
    <message>
        <source>Unit Numbers Maximum</source>
        <translation>Höchste Stückzahl</translation>
    </message>
    <message>
        <source>Please enter a whole number in the box &quot;%1&quot;.</source>
        <translation>Bitte geben Sie im Feld „%1“ eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Please enter at least 1 in the box &quot;%1&quot;: a slider whose maximum is 0 cannot move.</source>
        <translation>Bitte geben Sie im Feld „%1“ mindestens 1 ein: ein Schieberegler mit dem Höchstwert 0 lässt sich nicht bewegen.</translation>
    </message>
    <message>
        <source>The options could not be stored in %1. They apply until Quarnel ends.</source>
        <translation>Die Optionen konnten nicht in %1 gespeichert werden. Sie gelten, bis Quarnel beendet wird.</translation>
    </message>
</context>
<context>
    <name>ProfileDrop</name>
    <message>
        <source>the text &apos;%1&apos;</source>
        <translation>den Text &apos;%1&apos;</translation>
    </message>
    <message>
        <source>an empty drop</source>
        <translation>eine leere Ablage</translation>
    </message>
    <message>
        <source>data of the kind %1</source>
        <translation>Daten der Art %1</translation>
    </message>
    <message>
        <source>Only a profile file can be dropped here, not %1.</source>
        <translation>Hier lässt sich nur eine Profildatei ablegen, nicht %1.</translation>
    </message>
    <message>
        <source>Drop one profile at a time; these %1 were dropped together:
%2</source>
        <translation>Bitte legen Sie jeweils ein Profil ab; diese %1 wurden zusammen abgelegt:
%2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file on this computer; save it to a folder first, then drop or open it from there.</source>
        <translation>&apos;%1&apos; ist keine Datei auf diesem Computer; speichern Sie sie zuerst in einem Ordner und legen oder öffnen Sie sie von dort.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a profile.</source>
        <translation>&apos;%1&apos; ist ein Ordner, kein Profil.</translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <source>Could not read &apos;%1&apos;: %2.</source>
        <translation>&apos;%1&apos; konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>it is larger than %1, the most that is read</source>
        <translation>die Datei ist größer als %1, das Höchstmaß des Lesens</translation>
    </message>
    <message>
        <source>the data could not be written</source>
        <translation>die Daten konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Could not save &apos;%1&apos;: %2.</source>
        <translation>&apos;%1&apos; konnte nicht gespeichert werden: %2.</translation>
    </message>
</context>
<context>
    <name>ProfileFindings</name>
    <message>
        <source>%1 (%2, unit %3)</source>
        <translation>%1 (%2, Einheit %3)</translation>
    </message>
    <message>
        <source>%1: the UnitName of both %2 and %3</source>
        <translation>%1: der UnitName sowohl von %2 als auch von %3</translation>
    </message>
    <message>
        <source>%1: not in the profile; saved with Weight 0 and Limit 0</source>
        <translation>%1: nicht im Profil; gespeichert mit Gewicht 0 und Limit 0</translation>
    </message>
    <message>
        <source>%1: Weight %2 read as %3 (WeightMax)</source>
        <translation>%1: Gewicht %2 gelesen als %3 (WeightMax)</translation>
    </message>
    <message>
        <source>%1: Limit %2 read as %3 (LimitMax)</source>
        <translation>%1: Limit %2 gelesen als %3 (LimitMax)</translation>
    </message>
    <message>
        <source>plan easy</source>
        <translation>Plan leicht</translation>
    </message>
    <message>
        <source>plan medium</source>
        <translation>Plan mittel</translation>
    </message>
    <message>
        <source>plan hard</source>
        <translation>Plan schwer</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>saved as Weight %1</source>
        <translation>gespeichert als Gewicht %1</translation>
    </message>
    <message>
        <source>saved as %1 in %2</source>
        <translation>gespeichert als %1 in %2</translation>
    </message>
    <message>
        <source>%1: Weight %2 read from &quot;%3&quot;, a line for %4</source>
        <translation>%1: Gewicht %2 gelesen aus „%3“, einer Zeile für %4</translation>
    </message>
    <message>
        <source>%1: Limit %2 read from &quot;%3&quot;, a line for %4</source>
        <translation>%1: Limit %2 gelesen aus „%3“, einer Zeile für %4</translation>
    </message>
    <message>
        <source>%1: Weight %2 read from &quot;%3&quot;, not at a line&apos;s start</source>
        <translation>%1: Gewicht %2 gelesen aus „%3“, nicht am Anfang der Zeile</translation>
    </message>
    <message>
        <source>%1: Limit %2 read from &quot;%3&quot;, not at a line&apos;s start</source>
        <translation>%1: Limit %2 gelesen aus „%3“, nicht am Anfang der Zeile</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is no number; read as %3, %4 (WeightMax)</source>
        <translation>%1: &apos;%2&apos; ist keine Zahl; gelesen als %3, %4 (WeightMax)</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is no number; read as %3, %4 (LimitMax)</source>
        <translation>%1: &apos;%2&apos; ist keine Zahl; gelesen als %3, %4 (LimitMax)</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is no number; read as %3, %4</source>
        <translation>%1: &apos;%2&apos; ist keine Zahl; gelesen als %3, %4</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is no number; read as %3</source>
        <translation>%1: &apos;%2&apos; ist keine Zahl; gelesen als %3</translation>
    </message>
    <message>
        <source>%1: more than WeightMax; %2</source>
        <translation>%1: mehr als WeightMax; %2</translation>
    </message>
    <message>
        <source>%1: more than LimitMax; %2</source>
        <translation>%1: mehr als LimitMax; %2</translation>
    </message>
    <message>
        <source>%1: %2, with &quot;.&quot; as the decimal mark</source>
        <translation>%1: %2, mit „.“ als Dezimalzeichen</translation>
    </message>
    <message>
        <source>%1 (none given)</source>
        <translation>%1 (keines angegeben)</translation>
    </message>
    <message>
        <source>%1 (line %2 gives %3)</source>
        <translation>%1 (Zeile %2 gibt %3 an)</translation>
    </message>
    <message>
        <source>%1: the save keeps one Weight for every plan, so %2 also for %3</source>
        <translation>%1: beim Speichern bleibt ein Gewicht für alle Pläne, also %2 auch für %3</translation>
    </message>
    <message>
        <source>no unit named</source>
        <translation>keine Einheit genannt</translation>
    </message>
    <message>
        <source>a category limit, which the save does not keep</source>
        <translation>ein Limit einer Kategorie, das beim Speichern nicht erhalten bleibt</translation>
    </message>
    <message>
        <source>a category weight, which the save does not keep</source>
        <translation>ein Gewicht einer Kategorie, das beim Speichern nicht erhalten bleibt</translation>
    </message>
    <message>
        <source>no unit of this name in the catalogue</source>
        <translation>keine Einheit dieses Namens im Katalog</translation>
    </message>
    <message>
        <source>the unit is left out of the build set</source>
        <translation>die Einheit ist aus der Bauauswahl ausgeschlossen</translation>
    </message>
    <message>
        <source>its TEDClass &apos;%1&apos; is in no section of the profile</source>
        <translation>ihre TEDClass &apos;%1&apos; gehört zu keinem Abschnitt des Profils</translation>
    </message>
    <message>
        <source>the save keeps one Weight for every plan, from line %1</source>
        <translation>beim Speichern bleibt ein Gewicht für alle Pläne, das aus Zeile %1</translation>
    </message>
    <message>
        <source>the reader takes a Weight only from &quot;Weight&quot;, one blank and the name</source>
        <translation>ein Gewicht wird nur aus „Weight“, einem Leerzeichen und dem Namen gelesen</translation>
    </message>
    <message>
        <source>a second Limit line for this unit before any plan (the first is line %1)</source>
        <translation>eine zweite Limit-Zeile für diese Einheit vor jedem Plan (die erste ist Zeile %1)</translation>
    </message>
    <message>
        <source>a second Limit line for this unit in %1 (the first is line %2)</source>
        <translation>eine zweite Limit-Zeile für diese Einheit in %1 (die erste ist Zeile %2)</translation>
    </message>
    <message>
        <source>a Limit before any plan line; the save writes this unit&apos;s Limits from line %1</source>
        <translation>ein Limit vor jeder Plan-Zeile; beim Speichern kommen die Limits dieser Einheit aus Zeile %1</translation>
    </message>
    <message>
        <source>a Limit before any plan line, which the reader does not take</source>
        <translation>ein Limit vor jeder Plan-Zeile, das nicht gelesen wird</translation>
    </message>
    <message>
        <source>not-kept</source>
        <translation>nicht behalten</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>misread</source>
        <translation>falsch gelesen</translation>
    </message>
    <message>
        <source>absent</source>
        <translation>fehlend</translation>
    </message>
    <message>
        <source>clamped</source>
        <translation>gekappt</translation>
    </message>
    <message>
        <source>duplicate</source>
        <translation>doppelt</translation>
    </message>
    <message>
        <source>not-a-profile</source>
        <translation>kein Profil</translation>
    </message>
    <message>
        <source>1 finding:</source>
        <translation>1 Befund:</translation>
    </message>
    <message>
        <source>%1 findings:</source>
        <translation>%1 Befunde:</translation>
    </message>
    <message>
        <source>1 line</source>
        <translation>1 Zeile</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 Zeilen</translation>
    </message>
    <message>
        <source>Saving &apos;%1&apos; would drop %2 and change %3 of it.</source>
        <translation>Ein Speichern von &apos;%1&apos; ließe %2 wegfallen und änderte %3.</translation>
    </message>
    <message>
        <source>1 value was read from a line for another unit or from inside a line.</source>
        <translation>1 Wert wurde aus der Zeile einer anderen Einheit oder aus dem Inneren einer Zeile gelesen.</translation>
    </message>
    <message>
        <source>%1 values were read from lines for other units or from inside lines.</source>
        <translation>%1 Werte wurden aus Zeilen anderer Einheiten oder aus dem Inneren von Zeilen gelesen.</translation>
    </message>
    <message>
        <source>The first, line %1: %2</source>
        <translation>Der erste, Zeile %1: %2</translation>
    </message>
    <message>
        <source>File &gt; Check Profile... lists them all.</source>
        <translation>Datei &gt; Profil prüfen... listet sie alle auf.</translation>
    </message>
</context>
<context>
    <name>ProfileFormat</name>
    <message>
        <source>The chosen file type (filter %1) names no profile format.</source>
        <translation>Der gewählte Dateityp (Filter %1) nennt kein Profilformat.</translation>
    </message>
</context>
<context>
    <name>ProfileShape</name>
    <message>
        <source>&apos;%1&apos; holds no Weight or Limit line; is it an AI profile?</source>
        <translation>&apos;%1&apos; enthält keine Weight- oder Limit-Zeile; ist es ein KI-Profil?</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Loading....</source>
        <translation>Lade....</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
</context>
<context>
    <name>Questions</name>
    <message>
        <source>Nothing on this system could open &apos;%1&apos;.</source>
        <translation>Nichts auf diesem System konnte &apos;%1&apos; öffnen.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Enter AI Name Here</source>
        <translation>Name der KI hier eingeben</translation>
    </message>
    <message>
        <source>Enter Author of AI Here</source>
        <translation>Autor der KI hier eingeben</translation>
    </message>
    <message>
        <source>AI &amp;Name</source>
        <translation>&amp;Name der KI</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>A&amp;utor</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings file %1 was not read: %2. Quarnel starts with the default options and does not write that file until it ends.</source>
        <translation>Die Einstellungsdatei %1 wurde nicht gelesen: %2. Quarnel startet mit den Standardoptionen und schreibt diese Datei erst beim Beenden.</translation>
    </message>
    <message>
        <source>it cannot be examined: %1</source>
        <translation>sie kann nicht untersucht werden: %1</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is a pipe</source>
        <translation>es ist eine Pipe</translation>
    </message>
    <message>
        <source>it is a device</source>
        <translation>es ist ein Gerät</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>es ist ein Socket</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>UnitLoader</name>
    <message>
        <source>Only the first %1 unit files were loaded; %2 more in &apos;%3&apos; were skipped.</source>
        <translation>Nur die ersten %1 Einheitendateien wurden geladen; %2 weitere in &apos;%3&apos; wurden übersprungen.</translation>
    </message>
    <message>
        <source>No units found. Please extract all available unit files to your &apos;%1&apos; folder.</source>
        <translation>Keine Einheiten gefunden. Bitte entpacken Sie alle verfügbaren Einheitendateien in Ihren Ordner &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbruch</translation>
    </message>
</context>
<context>
    <name>UnitPanel</name>
    <message>
        <source>You may manually edit the unit&apos;s build priority here</source>
        <translation>Hier können Sie die Baupriorität der Einheit von Hand bearbeiten</translation>
    </message>
    <message>
        <source>Build Priority</source>
        <translation>Baupriorität</translation>
    </message>
    <message>
        <source>Unit Build Priority</source>
        <translation>Baupriorität der Einheit</translation>
    </message>
    <message>
        <source>You may manually edit the maximum number produced here</source>
        <translation>Hier können Sie die höchste Stückzahl von Hand bearbeiten</translation>
    </message>
    <message>
        <source>Number Produced</source>
        <translation>Stückzahl</translation>
    </message>
    <message>
        <source>Maximum Number Produced</source>
        <translation>Höchste Stückzahl</translation>
    </message>
    <message>
        <source>This unit has been excluded</source>
        <translation>Diese Einheit ist ausgeschlossen</translation>
    </message>
    <message>
        <source>Manual Edit</source>
        <translation>Von Hand bearbeiten</translation>
    </message>
    <message>
        <source>Unit Name goes here</source>
        <translation>Hier steht der Einheitenname</translation>
    </message>
    <message>
        <source>Unit Pic (If Available)</source>
        <translation>Einheitenbild (falls vorhanden)</translation>
    </message>
</context>
<context>
    <name>UnitPanelState</name>
    <message>
        <source>Please enter a Build Priority for this unit.<byte value="xd"/>
<byte value="xd"/>
0 to </source>
        <translation>Bitte geben Sie eine Baupriorität für diese Einheit ein.<byte value="xd"/>
<byte value="xd"/>
0 bis </translation>
    </message>
</context>
<context>
    <name>UnitTableModel</name>
    <message>
        <source>(none)</source>
        <translation>(keiner)</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>UnitName</source>
        <translation>UnitName</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Abschnitt</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewicht</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Included</source>
        <translation>Aufgenommen</translation>
    </message>
</context>
<context>
    <name>UnitTableWindow</name>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Set &amp;Weight...</source>
        <translation>&amp;Gewicht setzen...</translation>
    </message>
    <message>
        <source>Set &amp;Limit...</source>
        <translation>&amp;Limit setzen...</translation>
    </message>
    <message>
        <source>&amp;Scale Weights by...</source>
        <translation>Gewichte &amp;skalieren mit...</translation>
    </message>
    <message>
        <source>&amp;Include</source>
        <translation>&amp;Aufnehmen</translation>
    </message>
    <message>
        <source>E&amp;xclude</source>
        <translation>A&amp;usschließen</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Name, UnitName or description</source>
        <translation>Name, UnitName oder Beschreibung</translation>
    </message>
    <message>
        <source>All sides</source>
        <translation>Alle Seiten</translation>
    </message>
    <message>
        <source>All sections</source>
        <translation>Alle Abschnitte</translation>
    </message>
    <message>
        <source>Section: %1</source>
        <translation>Abschnitt: %1</translation>
    </message>
    <message>
        <source>Category: %1</source>
        <translation>Kategorie: %1</translation>
    </message>
    <message>
        <source>%1 of %2 units</source>
        <translation>%1 von %2 Einheiten</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>„%1“ ist keine Zahl.</translation>
    </message>
    <message numerus="yes">
        <source>Build Priority (Weight) for the %n selected units, 0 to %1:</source>
        <translation>
            <numerusform>Bau-Priorität (Gewicht) für die gewählte Einheit, 0 bis %1:</numerusform>
            <numerusform>Bau-Priorität (Gewicht) für die %n gewählten Einheiten, 0 bis %1:</numerusform>
        </translation>
    </message>
    <message>
        <source>Set Weight</source>
        <translation>Gewicht setzen</translation>
    </message>
    <message numerus="yes">
        <source>Set Weight of %n units</source>
        <translation>
            <numerusform>Gewicht einer Einheit setzen</numerusform>
            <numerusform>Gewicht von %n Einheiten setzen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Limit for the %n selected units, 0 to %1:</source>
        <translation>
            <numerusform>Limit für die gewählte Einheit, 0 bis %1:</numerusform>
            <numerusform>Limit für die %n gewählten Einheiten, 0 bis %1:</numerusform>
        </translation>
    </message>
    <message>
        <source>Set Limit</source>
        <translation>Limit setzen</translation>
    </message>
    <message numerus="yes">
        <source>Set Limit of %n units</source>
        <translation>
            <numerusform>Limit einer Einheit setzen</numerusform>
            <numerusform>Limit von %n Einheiten setzen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Multiply the Weights of the %n selected units by:</source>
        <translation>
            <numerusform>Das Gewicht der gewählten Einheit multiplizieren mit:</numerusform>
            <numerusform>Die Gewichte der %n gewählten Einheiten multiplizieren mit:</numerusform>
        </translation>
    </message>
    <message>
        <source>Scale Weights</source>
        <translation>Gewichte skalieren</translation>
    </message>
    <message numerus="yes">
        <source>Scale Weights of %n units</source>
        <translation>
            <numerusform>Gewicht einer Einheit skalieren</numerusform>
            <numerusform>Gewichte von %n Einheiten skalieren</numerusform>
        </translation>
    </message>
    <message>
        <source>Include %1</source>
        <translation>%1 aufnehmen</translation>
    </message>
    <message>
        <source>Exclude %1</source>
        <translation>%1 ausschließen</translation>
    </message>
    <message numerus="yes">
        <source>Include %n units</source>
        <translation>
            <numerusform>Eine Einheit aufnehmen</numerusform>
            <numerusform>%n Einheiten aufnehmen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exclude %n units</source>
        <translation>
            <numerusform>Eine Einheit ausschließen</numerusform>
            <numerusform>%n Einheiten ausschließen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UnitsFolder</name>
    <message>
        <source>cannot write into &apos;%1&apos;: %2</source>
        <translation>kann nicht in &apos;%1&apos; schreiben: %2</translation>
    </message>
    <message>
        <source>cannot write &apos;%1&apos;: %2</source>
        <translation>kann &apos;%1&apos; nicht schreiben: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be made</source>
        <translation>&apos;%1&apos; kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>ViewStatusBar</name>
    <message>
        <source>No category</source>
        <translation>Keine Kategorie</translation>
    </message>
    <message>
        <source>1 unit shown</source>
        <translation>1 Einheit angezeigt</translation>
    </message>
    <message>
        <source>%1 units shown</source>
        <translation>%1 Einheiten angezeigt</translation>
    </message>
    <message>
        <source>%1 excluded</source>
        <translation>%1 ausgeschlossen</translation>
    </message>
</context>
<context>
    <name>WindowImport</name>
    <message>
        <source>The import into &apos;%1&apos; was cancelled; the files written before are kept and loaded.</source>
        <translation>Der Import nach &apos;%1&apos; wurde abgebrochen; die bis dahin geschriebenen Dateien bleiben erhalten und werden geladen.</translation>
    </message>
    <message>
        <source>Import into &apos;%1&apos;:</source>
        <translation>Import nach &apos;%1&apos;:</translation>
    </message>
    <message>
        <source>... and %1 more.</source>
        <translation>... und %1 weitere.</translation>
    </message>
    <message>
        <source>The game folder &apos;%1&apos; was not read: &quot;Look for new units?&quot; is off in the Options (View menu), so start-up imports nothing. Turn it on to take in the game&apos;s units at the next start.</source>
        <translation>Der Spielordner &apos;%1&apos; wurde nicht gelesen: „Nach neuen Einheiten suchen?“ ist in den Optionen (Menü Ansicht) ausgeschaltet, daher importiert der Start nichts. Schalten Sie es ein, um die Einheiten des Spiels beim nächsten Start zu übernehmen.</translation>
    </message>
</context>
<context>
    <name>ZipPackage</name>
    <message>
        <source>&apos;%1&apos; cannot be read: %2</source>
        <translation>&apos;%1&apos; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in &apos;%2&apos; cannot be read: %3</source>
        <translation>&apos;%1&apos; in &apos;%2&apos; kann nicht gelesen werden: %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in &apos;%2&apos; is damaged: %3</source>
        <translation>&apos;%1&apos; in &apos;%2&apos; ist beschädigt: %3</translation>
    </message>
    <message>
        <source>a package entry</source>
        <translation>ein Paketeintrag</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be copied to &apos;%2&apos;: %3</source>
        <translation>&apos;%1&apos; kann nicht nach &apos;%2&apos; kopiert werden: %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be read: no temporary folder: %2</source>
        <translation>&apos;%1&apos; kann nicht gelesen werden: kein temporärer Ordner: %2</translation>
    </message>
</context>
</TS>
