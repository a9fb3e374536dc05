<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>DialogQuestions</name>
    <message>
        <source>Delete the protected files too, or cancel the whole deletion?</source>
        <translation>Удалить и защищённые файлы или отменить всё удаление?</translation>
    </message>
    <message>
        <source>Delete them too</source>
        <translation>Удалить и их</translation>
    </message>
    <message>
        <source>BK disk images (*.bkd *.img *.dsk);;All files (*)</source>
        <translation>Образы дисков БК (*.bkd *.img *.dsk);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Open Disk Image</source>
        <translation>Открыть образ диска</translation>
    </message>
    <message>
        <source>New Disk Image</source>
        <translation>Новый образ диска</translation>
    </message>
    <message>
        <source>Disk system and size:</source>
        <translation>Дисковая система и размер:</translation>
    </message>
    <message>
        <source>Extract to Folder</source>
        <translation>Извлечь в папку</translation>
    </message>
    <message>
        <source>Add Files to the Image</source>
        <translation>Добавить файлы в образ</translation>
    </message>
    <message numerus="yes">
        <source>Load the other %n plain file(s) of this drop at %1 too?</source>
        <translation>
            <numerusform>Загрузить и остальной %n простой файл по адресу %1?</numerusform>
            <numerusform>Загрузить и остальные %n простых файла по адресу %1?</numerusform>
            <numerusform>Загрузить и остальные %n простых файлов по адресу %1?</numerusform>
        </translation>
    </message>
    <message>
        <source>Load Address</source>
        <translation>Адрес загрузки</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Новый каталог</translation>
    </message>
    <message>
        <source>Name of the new folder:</source>
        <translation>Имя нового каталога:</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; from the image?</source>
        <translation>Удалить «%1» из образа?</translation>
    </message>
    <message numerus="yes">
        <source>Delete these %n item(s) from the image?
%1</source>
        <translation>
            <numerusform>Удалить из образа %n объект?
%1</numerusform>
            <numerusform>Удалить из образа %n объекта?
%1</numerusform>
            <numerusform>Удалить из образа %n объектов?
%1</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименование</translation>
    </message>
    <message>
        <source>New name of &quot;%1&quot;:</source>
        <translation>Новое имя для «%1»:</translation>
    </message>
    <message>
        <source>About Tresmolvadin Disk</source>
        <translation>О программе Tresmolvadin: диски</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Извлечь</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is there already. Replace it?</source>
        <translation>«%1» уже есть. Заменить?</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Заменить</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Пропустить</translation>
    </message>
    <message numerus="yes">
        <source>Replace &amp;all (%n more)</source>
        <translation>
            <numerusform>Заменить &amp;все (ещё %n)</numerusform>
            <numerusform>Заменить &amp;все (ещё %n)</numerusform>
            <numerusform>Заменить &amp;все (ещё %n)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2 KB</source>
        <translation>%1, %2 КБ</translation>
    </message>
    <message>
        <source>Label of the disk (at most %1 characters; may be empty):</source>
        <translation>Метка диска (не больше %1 знаков; можно оставить пустой):</translation>
    </message>
</context>
<context>
    <name>DiskTableModel</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation>Блоки</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Признаки</translation>
    </message>
    <message>
        <source>protected</source>
        <translation>защищён</translation>
    </message>
    <message>
        <source>hidden</source>
        <translation>скрыт</translation>
    </message>
</context>
<context>
    <name>DiskTreeModel</name>
    <message>
        <source>%1: %2, %3 KB</source>
        <translation>%1: %2, %3 КБ</translation>
    </message>
    <message>
        <source>past the end of the image</source>
        <translation>за концом образа</translation>
    </message>
    <message>
        <source>no known system</source>
        <translation>система не распознана</translation>
    </message>
    <message>
        <source>, cut short</source>
        <translation>, обрезан</translation>
    </message>
</context>
<context>
    <name>DiskWindow</name>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Show the selected file as text, a BASIC listing, a picture, code or hex</source>
        <translation>Показать выбранный файл как текст, программу на Бейсике, картинку, код или шестнадцатеричный дамп</translation>
    </message>
    <message>
        <source>Tresmolvadin Disk</source>
        <translation>Tresmolvadin: диски</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>&amp;Образ</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Недавние</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Файлы</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Переход</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Ошибки</translation>
    </message>
    <message>
        <source>&amp;Open Image...</source>
        <translation>&amp;Открыть образ...</translation>
    </message>
    <message>
        <source>Open a disk image</source>
        <translation>Открыть образ диска</translation>
    </message>
    <message>
        <source>&amp;New Image...</source>
        <translation>&amp;Новый образ...</translation>
    </message>
    <message>
        <source>Make a blank MK-DOS or ANDOS disk image</source>
        <translation>Создать чистый образ диска MK-DOS или ANDOS</translation>
    </message>
    <message>
        <source>&amp;Check Image</source>
        <translation>&amp;Проверить образ</translation>
    </message>
    <message>
        <source>Read the image again and list what is inconsistent on it</source>
        <translation>Прочитать образ заново и перечислить ошибки на нём</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation>&amp;Извлечь...</translation>
    </message>
    <message>
        <source>Copy the selected files out of the image into a folder</source>
        <translation>Скопировать выбранные файлы из образа в папку</translation>
    </message>
    <message>
        <source>&amp;Add Files...</source>
        <translation>&amp;Добавить файлы...</translation>
    </message>
    <message>
        <source>Copy files into the current directory of the image</source>
        <translation>Скопировать файлы в текущий каталог образа</translation>
    </message>
    <message>
        <source>New &amp;Folder...</source>
        <translation>Новый &amp;каталог...</translation>
    </message>
    <message>
        <source>Make a directory in the current directory of the image</source>
        <translation>Создать каталог в текущем каталоге образа</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Remove the selected files from the image</source>
        <translation>Удалить выбранные файлы из образа</translation>
    </message>
    <message>
        <source>With &amp;BK-BIN Header</source>
        <translation>С заголовком &amp;БК-BIN</translation>
    </message>
    <message>
        <source>Extracted and dragged files start with the BK-BIN header: load address and length</source>
        <translation>Извлечённые и перетащенные файлы начинаются с заголовка БК-BIN: адрес загрузки и длина</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Вверх</translation>
    </message>
    <message>
        <source>Go to the directory above</source>
        <translation>Перейти в каталог выше</translation>
    </message>
    <message>
        <source>%1 (read-only)</source>
        <translation>%1 (только чтение)</translation>
    </message>
    <message>
        <source>Free: %1 blocks, %2 bytes</source>
        <translation>Свободно: блоков %1, байт %2</translation>
    </message>
    <message>
        <source>Free catalogue entries: %1</source>
        <translation>Свободных записей каталога: %1</translation>
    </message>
    <message>
        <source>Free catalogue entries: not fixed</source>
        <translation>Свободных записей каталога: не ограничено</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>Ошибок не найдено.</translation>
    </message>
    <message>
        <source>The check finds problems on this image, so it is only read (see View, Problems)</source>
        <translation>Проверка находит на образе ошибки, поэтому он только читается (см. Вид, Ошибки)</translation>
    </message>
    <message>
        <source>The image file cannot be written (a read-only file, folder or medium), so it is only read</source>
        <translation>Файл образа нельзя записать (файл, папка или носитель только для чтения), поэтому он только читается</translation>
    </message>
    <message>
        <source>Select the files to extract first.</source>
        <translation>Сначала выберите файлы для извлечения.</translation>
    </message>
    <message>
        <source>The check finds no problems.</source>
        <translation>Проверка не находит ошибок.</translation>
    </message>
    <message numerus="yes">
        <source>The check finds %n problem(s).</source>
        <translation>
            <numerusform>Проверка находит %n ошибку.</numerusform>
            <numerusform>Проверка находит %n ошибки.</numerusform>
            <numerusform>Проверка находит %n ошибок.</numerusform>
        </translation>
    </message>
    <message>
        <source>Extracted to %1.</source>
        <translation>Извлечено в %1.</translation>
    </message>
    <message>
        <source>No temporary folder for the dragged files: %1</source>
        <translation>Нет временной папки для перетаскиваемых файлов: %1</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>папку нельзя создать</translation>
    </message>
    <message>
        <source>the image was changed by another program since it was read; nothing was written, and the window now shows the image as it is</source>
        <translation>образ изменён другой программой после того, как был прочитан; ничего не записано, окно показывает образ таким, какой он сейчас</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Переименовать...</translation>
    </message>
    <message>
        <source>Rename the selected file or directory, or move it into another directory of the image</source>
        <translation>Переименовать выбранный файл или каталог либо перенести его в другой каталог образа</translation>
    </message>
    <message>
        <source>P&amp;roperties...</source>
        <translation>&amp;Свойства...</translation>
    </message>
    <message>
        <source>Show and change the selected file&apos;s load address and flags</source>
        <translation>Показать и изменить адрес загрузки и признаки выбранного файла</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>New Image</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Check Image</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Извлечь</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Каталог</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;About Tresmolvadin Disk</source>
        <translation>&amp;О программе</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>О &amp;Qt</translation>
    </message>
    <message>
        <source>Open a disk image with Ctrl+O, or drop one onto this window.</source>
        <translation>Откройте образ диска (Ctrl+O) или перетащите его в это окно.</translation>
    </message>
    <message>
        <source>Extraction cancelled; nothing was written.</source>
        <translation>Извлечение отменено; ничего не записано.</translation>
    </message>
    <message>
        <source>Adding cancelled; the image was not changed.</source>
        <translation>Добавление отменено; образ не изменён.</translation>
    </message>
    <message>
        <source>%1 disks are only read; %2 disks can be changed</source>
        <translation>диски %1 только читаются; изменять можно диски %2</translation>
    </message>
    <message>
        <source>(bkbin disk extract --partial writes what there is)</source>
        <translation>(bkbin disk extract --partial запишет то, что есть)</translation>
    </message>
</context>
<context>
    <name>EntryPropertiesDialog</name>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>Load &amp;address (octal):</source>
        <translation>&amp;Адрес загрузки (восьмеричный):</translation>
    </message>
    <message>
        <source>&amp;Protected</source>
        <translation>&amp;Защищён</translation>
    </message>
    <message>
        <source>&amp;Hidden</source>
        <translation>&amp;Скрытый</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Каталог</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
</context>
<context>
    <name>LoadAddressDialog</name>
    <message>
        <source>Load Address</source>
        <translation>Адрес загрузки</translation>
    </message>
    <message>
        <source>Load address of &quot;%1&quot; (octal, 0 to 177777):</source>
        <translation>Адрес загрузки «%1» (восьмеричный, от 0 до 177777):</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>BASIC</source>
        <translation>Бейсик</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Картинка</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Шестнадцатеричный</translation>
    </message>
    <message numerus="yes">
        <source>Hex dump, %n byte(s)</source>
        <translation>
            <numerusform>Шестнадцатеричный дамп, %n байт</numerusform>
            <numerusform>Шестнадцатеричный дамп, %n байта</numerusform>
            <numerusform>Шестнадцатеричный дамп, %n байт</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (the first %2 bytes)</source>
        <translation>%1 (первые %2 байт)</translation>
    </message>
    <message>
        <source>No file selected</source>
        <translation>Файл не выбран</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>Чтение %1…</translation>
    </message>
</context>
<context>
    <name>Reason</name>
    <message>
        <source>the name is not valid UTF-8</source>
        <translation>имя не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>the name holds a character the BK cannot show</source>
        <translation>в имени есть символ, которого нет у БК</translation>
    </message>
    <message>
        <source>the name holds a character the BK cannot show: &apos;%1&apos;</source>
        <translation>в имени есть символ, которого нет у БК: «%1»</translation>
    </message>
    <message>
        <source>the name is longer than 16 characters</source>
        <translation>имя длиннее 16 знаков</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>имя пустое</translation>
    </message>
    <message>
        <source>no &apos;/&apos; and no blank at either end</source>
        <translation>без «/» и без пробела в начале и в конце</translation>
    </message>
    <message>
        <source>a name and at most one dot before an extension</source>
        <translation>имя и не больше одной точки перед расширением</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a character FAT tools reject</source>
        <translation>«%1» — знак, который не принимают программы для FAT</translation>
    </message>
    <message>
        <source>a name that starts with code 0177 is a directory&apos;s</source>
        <translation>имя, начинающееся с кода 0177, бывает только у каталога</translation>
    </message>
    <message>
        <source>%1 names hold at most %2 characters</source>
        <translation>имена %1 вмещают не больше %2 знаков</translation>
    </message>
    <message>
        <source>%1 names hold at most %2 characters and an extension of %3</source>
        <translation>имена %1 вмещают не больше %2 знаков и расширение не длиннее %3</translation>
    </message>
    <message>
        <source>%1 directory names hold at most %2 characters</source>
        <translation>имена каталогов %1 вмещают не больше %2 знаков</translation>
    </message>
    <message>
        <source>the name is too long for the disk: %1</source>
        <translation>имя слишком длинное для диска: %1</translation>
    </message>
    <message>
        <source>not a name the disk can hold: %1</source>
        <translation>такое имя нельзя записать на диск: %1</translation>
    </message>
    <message>
        <source>not a name the disk can hold</source>
        <translation>такое имя нельзя записать на диск</translation>
    </message>
    <message>
        <source>a file of that name is on the disk</source>
        <translation>на диске уже есть файл с таким именем</translation>
    </message>
    <message>
        <source>a directory of that name is on the disk</source>
        <translation>на диске уже есть каталог с таким именем</translation>
    </message>
    <message>
        <source>no such file or directory on the disk</source>
        <translation>на диске нет такого файла или каталога</translation>
    </message>
    <message>
        <source>not a directory on the disk</source>
        <translation>на диске это не каталог</translation>
    </message>
    <message>
        <source>the directory is not empty</source>
        <translation>каталог не пуст</translation>
    </message>
    <message>
        <source>the file is protected</source>
        <translation>файл защищён</translation>
    </message>
    <message>
        <source>not enough free space on the disk: %1 clusters needed, %2 free</source>
        <translation>на диске не хватает места: нужно кластеров: %1, свободно: %2</translation>
    </message>
    <message>
        <source>not enough free space on the disk: %1 blocks needed, the largest free run holds %2</source>
        <translation>на диске не хватает места: нужно блоков: %1, в самом большом свободном участке: %2</translation>
    </message>
    <message>
        <source>the catalogue is full</source>
        <translation>каталог диска заполнен</translation>
    </message>
    <message>
        <source>the catalogue is full: %1 entries</source>
        <translation>каталог диска заполнен: записей %1</translation>
    </message>
    <message>
        <source>the catalogue is full: %1 entries in the root directory</source>
        <translation>каталог диска заполнен: записей в корневом каталоге %1</translation>
    </message>
    <message>
        <source>the catalogue is full: the hole that fits needs an entry for its rest</source>
        <translation>каталог диска заполнен: для остатка подходящего свободного места нужна ещё одна запись</translation>
    </message>
    <message>
        <source>too large for the disk: an %1 file holds at most %2 bytes</source>
        <translation>слишком большой для диска: файл %1 вмещает не больше %2 байт</translation>
    </message>
    <message>
        <source>every directory number is taken</source>
        <translation>все номера каталогов заняты</translation>
    </message>
    <message>
        <source>a directory in the DOS layout, which is read but not written</source>
        <translation>каталог в формате DOS: его можно читать, но не изменять</translation>
    </message>
    <message>
        <source>another file of that name is in the directory</source>
        <translation>в каталоге уже есть другой файл с этим именем</translation>
    </message>
    <message>
        <source>a directory cannot move into itself or a directory below it</source>
        <translation>каталог нельзя переместить в него самого или во вложенный в него каталог</translation>
    </message>
    <message>
        <source>%1 keeps no hidden flag</source>
        <translation>%1 не хранит признак «скрыт»</translation>
    </message>
    <message>
        <source>%1 directories have no protected flag</source>
        <translation>у каталогов %1 нет признака «защищён»</translation>
    </message>
    <message>
        <source>%1 directories have no protected or hidden flag</source>
        <translation>у каталогов %1 нет признаков «защищён» и «скрыт»</translation>
    </message>
    <message>
        <source>the entry holds a logical disk, which has no protected flag</source>
        <translation>в записи логический диск, у которого нет признака «защищён»</translation>
    </message>
    <message>
        <source>a file of that name was added earlier in this call</source>
        <translation>файл с таким именем уже добавлен раньше в этом же вызове</translation>
    </message>
    <message>
        <source>no known disk system on it; not written</source>
        <translation>на нём нет известной дисковой системы; не записано</translation>
    </message>
    <message>
        <source>%1 disks are only read; %2 disks can be written</source>
        <translation>диски %1 только читаются; записывать можно диски %2</translation>
    </message>
    <message>
        <source>check finds problems on the disk; not written (nothing is repaired on a guess)</source>
        <translation>проверка находит на диске ошибки; не записано (наугад ничего не исправляется)</translation>
    </message>
    <message>
        <source>the changed image fails check, which is a fault in this program; the image was not written</source>
        <translation>изменённый образ не проходит проверку — это ошибка программы; образ не записан</translation>
    </message>
    <message>
        <source>the image changed after it was read; not written, so that change is kept</source>
        <translation>образ изменился после чтения; не записано, чтобы это изменение сохранилось</translation>
    </message>
    <message>
        <source>the image is protected or its directory takes no new files; not written</source>
        <translation>образ защищён или в его папку нельзя добавлять файлы; не записано</translation>
    </message>
    <message>
        <source>not a hard-disk image, so it has no logical disk %1</source>
        <translation>это не образ жёсткого диска, и логического диска %1 в нём нет</translation>
    </message>
    <message>
        <source>the partition table has no logical disk %1</source>
        <translation>в таблице разделов нет логического диска %1</translation>
    </message>
    <message>
        <source>logical disk %1 is write-protected in the partition table; not written</source>
        <translation>логический диск %1 защищён от записи в таблице разделов; не записано</translation>
    </message>
    <message>
        <source>logical disk %1 is cut short by the end of the image; it is only read, never written</source>
        <translation>логический диск %1 обрезан концом образа; он только читается и никогда не записывается</translation>
    </message>
    <message>
        <source>the partition table places logical disk %1 wrongly; not written</source>
        <translation>таблица разделов неверно размещает логический диск %1; не записано</translation>
    </message>
    <message>
        <source>another program has been changing the image for a long while; not written</source>
        <translation>другая программа уже долго изменяет образ; не записано</translation>
    </message>
    <message>
        <source>the changed image no longer reads as %1</source>
        <translation>изменённый образ больше не читается как %1</translation>
    </message>
    <message>
        <source>%1 disks are only read; %2 disks can be made</source>
        <translation>диски %1 только читаются; создавать можно диски %2</translation>
    </message>
    <message>
        <source>an image is 800 or 400 KB</source>
        <translation>образ бывает размером 800 или 400 КБ</translation>
    </message>
    <message>
        <source>the label cannot be written: an %1 label holds at most %2 characters</source>
        <translation>метку нельзя записать: метка %1 вмещает не больше %2 знаков</translation>
    </message>
    <message>
        <source>the label cannot be written: %1</source>
        <translation>метку нельзя записать: %1</translation>
    </message>
    <message>
        <source>%1 keeps no disk label</source>
        <translation>%1 не хранит метку диска</translation>
    </message>
    <message>
        <source>%1 disks cannot be made bootable; %2 disks can</source>
        <translation>диски %1 нельзя сделать загрузочными; диски %2 можно</translation>
    </message>
    <message>
        <source>--system does not match the system disk: it holds %1, not %2</source>
        <translation>--system не совпадает с системным диском: на нём %1, а не %2</translation>
    </message>
    <message>
        <source>not a system disk: %1</source>
        <translation>не системный диск: %1</translation>
    </message>
    <message>
        <source>the new disk would not start: %1</source>
        <translation>новый диск не загрузился бы: %1</translation>
    </message>
    <message>
        <source>the system files could not be written</source>
        <translation>системные файлы записать не удалось</translation>
    </message>
    <message>
        <source>it no longer reads as %1</source>
        <translation>он больше не читается как %1</translation>
    </message>
    <message>
        <source>no boot block</source>
        <translation>нет загрузочного блока</translation>
    </message>
    <message>
        <source>the system file %1 is missing</source>
        <translation>нет системного файла %1</translation>
    </message>
    <message>
        <source>%1 is not where the boot block loads it from (%2)</source>
        <translation>%1 лежит не там, откуда его загружает загрузочный блок (%2)</translation>
    </message>
    <message>
        <source>extends past the end of the image (to byte %1 of %2)</source>
        <translation>выходит за конец образа (до байта %1 из %2)</translation>
    </message>
    <message>
        <source>cut by the image&apos;s end: %1 of its %2 bytes are there</source>
        <translation>обрезан концом образа: из его %2 байт на месте %1</translation>
    </message>
    <message>
        <source>shares blocks with %1</source>
        <translation>занимает те же блоки, что и %1</translation>
    </message>
    <message>
        <source>shares blocks with the catalogue</source>
        <translation>занимает блоки каталога диска</translation>
    </message>
    <message>
        <source>the header counts %1 catalogue entries, the catalogue holds %2</source>
        <translation>по заголовку записей в каталоге %1, а в каталоге их %2</translation>
    </message>
    <message>
        <source>the header counts %1 blocks on the disk, the catalogue holds %2</source>
        <translation>по заголовку блоков на диске %1, а в образе их %2</translation>
    </message>
    <message>
        <source>the header counts %1 sectors on the disk, the catalogue holds %2</source>
        <translation>по заголовку секторов на диске %1, а в образе их %2</translation>
    </message>
    <message>
        <source>the catalogue records %1 used blocks; the files make it %2</source>
        <translation>в каталоге записано занятых блоков %1; по файлам выходит %2</translation>
    </message>
    <message>
        <source>the catalogue records %1 free blocks; the files make it %2</source>
        <translation>в каталоге записано свободных блоков %1; по файлам выходит %2</translation>
    </message>
    <message>
        <source>the catalogue records %1 as the first free block; the files make it %2</source>
        <translation>в каталоге первым свободным блоком записан %1; по файлам выходит %2</translation>
    </message>
    <message>
        <source>the catalogue records %1 free blocks after the last file; the files make it %2</source>
        <translation>в каталоге записано свободных блоков после последнего файла %1; по файлам выходит %2</translation>
    </message>
    <message>
        <source>the catalogue records %1 free blocks, more than the disk&apos;s %2</source>
        <translation>в каталоге записано свободных блоков %1 — больше, чем всего блоков на диске (%2)</translation>
    </message>
    <message>
        <source>the name holds code %1, which has no character (shown as &apos;_&apos;)</source>
        <translation>в имени есть код %1, которому не соответствует ни один символ (показан как «_»)</translation>
    </message>
    <message>
        <source>the name is blank (shown as &apos;_&apos;)</source>
        <translation>имя пустое (показано как «_»)</translation>
    </message>
    <message>
        <source>another entry of the same directory has this name; only one of them can be named</source>
        <translation>у другой записи того же каталога такое же имя; по имени можно обратиться только к одной из них</translation>
    </message>
    <message>
        <source>the name %1 (extracted with &apos;_&apos; in its place)</source>
        <translation>имя %1 (при извлечении на его месте «_»)</translation>
    </message>
    <message>
        <source>is &apos;%1&apos;, which names a folder itself or its parent</source>
        <translation>«%1» — так обозначается сама папка или папка над ней</translation>
    </message>
    <message>
        <source>holds &apos;%1&apos;, which FAT tools reject</source>
        <translation>содержит «%1», который не принимают программы для FAT</translation>
    </message>
    <message>
        <source>directory %1 lies inside itself; nothing in it can be read</source>
        <translation>каталог %1 лежит сам в себе; ничего в нём прочитать нельзя</translation>
    </message>
    <message>
        <source>defines directory %1 again; what lies in it is shown under the first</source>
        <translation>повторно задаёт каталог %1; его содержимое показано под первым</translation>
    </message>
    <message>
        <source>lies in directory %1, which the catalogue does not hold</source>
        <translation>лежит в каталоге %1, которого нет в каталоге диска</translation>
    </message>
    <message>
        <source>an entry in use (entry %1) follows the end of the catalogue; it and those after it are not read</source>
        <translation>после конца каталога диска есть занятая запись (запись %1); она и следующие за ней не читаются</translation>
    </message>
    <message>
        <source>an entry in use (entry %1) follows the end of the root directory; it and those after it are not read</source>
        <translation>после конца корневого каталога есть занятая запись (запись %1); она и следующие за ней не читаются</translation>
    </message>
    <message>
        <source>the catalogue has no end mark; read as far as its area goes (%1 entries)</source>
        <translation>у каталога диска нет метки конца; он прочитан до конца своей области (записей: %1)</translation>
    </message>
    <message>
        <source>directories nest deeper than %1 levels; what lies deeper is not read</source>
        <translation>каталоги вложены глубже %1 уровней; то, что глубже, не читается</translation>
    </message>
    <message>
        <source>the free space of a deleted file (blocks %1 to %2) extends past the end of the image</source>
        <translation>место удалённого файла (блоки с %1 по %2) выходит за конец образа</translation>
    </message>
    <message>
        <source>the free space of a deleted file (blocks %1 to %2) overlaps the catalogue</source>
        <translation>место удалённого файла (блоки с %1 по %2) заходит на каталог диска</translation>
    </message>
    <message>
        <source>the free space of a deleted file (blocks %1 to %2) overlaps %3</source>
        <translation>место удалённого файла (блоки с %1 по %2) заходит на %3</translation>
    </message>
    <message>
        <source>catalogue block %1 does not carry its number</source>
        <translation>блок каталога %1 не несёт своего номера</translation>
    </message>
    <message>
        <source>the FAT extends past the end of the image</source>
        <translation>FAT выходит за конец образа</translation>
    </message>
    <message>
        <source>the root directory extends past the end of the image</source>
        <translation>корневой каталог выходит за конец образа</translation>
    </message>
    <message>
        <source>leads back to a directory already read, at cluster %1</source>
        <translation>ведёт обратно в уже прочитанный каталог, в кластер %1</translation>
    </message>
    <message>
        <source>the directory has no clusters</source>
        <translation>у каталога нет кластеров</translation>
    </message>
    <message>
        <source>an empty file points at cluster %1</source>
        <translation>пустой файл указывает на кластер %1</translation>
    </message>
    <message>
        <source>has no clusters for its %1 byte</source>
        <translation>нет кластеров для его %1 байта</translation>
    </message>
    <message>
        <source>has no clusters for its %1 bytes</source>
        <translation>нет кластеров для его данных (%1 байт)</translation>
    </message>
    <message>
        <source>FAT chain points outside the volume, at cluster %1</source>
        <translation>цепочка FAT указывает за пределы тома, на кластер %1</translation>
    </message>
    <message>
        <source>FAT chain loops at cluster %1</source>
        <translation>цепочка FAT зацикливается на кластере %1</translation>
    </message>
    <message>
        <source>FAT chain crosses that of %1 at cluster %2</source>
        <translation>цепочка FAT пересекается с цепочкой %1 на кластере %2</translation>
    </message>
    <message>
        <source>cluster %1 extends past the end of the image</source>
        <translation>кластер %1 выходит за конец образа</translation>
    </message>
    <message>
        <source>FAT chain runs into a free cluster at cluster %1 after %2</source>
        <translation>цепочка FAT упирается в свободный кластер у кластера %1, после %2</translation>
    </message>
    <message>
        <source>FAT chain runs into a bad cluster at cluster %1 after %2</source>
        <translation>цепочка FAT упирается в сбойный кластер у кластера %1, после %2</translation>
    </message>
    <message>
        <source>FAT chain runs past the file&apos;s size, on to cluster %1</source>
        <translation>цепочка FAT идёт дальше размера файла, к кластеру %1</translation>
    </message>
    <message>
        <source>FAT chain ends at cluster %1 after %2</source>
        <translation>цепочка FAT кончается на кластере %1, после %2</translation>
    </message>
    <message>
        <source>%1 of %2 clusters</source>
        <translation>%1 из %2 кластеров</translation>
    </message>
    <message>
        <source>%1 cluster</source>
        <translation>%1 кластера</translation>
    </message>
    <message>
        <source>%1 clusters</source>
        <translation>%1 кластеров</translation>
    </message>
    <message>
        <source>FAT copy %1 extends past the end of the image</source>
        <translation>копия FAT %1 выходит за конец образа</translation>
    </message>
    <message>
        <source>FAT copy %1 differs from the first at %2 cluster, from cluster %3 on</source>
        <translation>копия FAT %1 расходится с первой в %2 кластере, начиная с кластера %3</translation>
    </message>
    <message>
        <source>FAT copy %1 differs from the first at %2 clusters, from cluster %3 on</source>
        <translation>копия FAT %1 расходится с первой в %2 кластерах, начиная с кластера %3</translation>
    </message>
    <message>
        <source>%1 cluster marked in use in the FAT belongs to no file, from cluster %2 on</source>
        <translation>%1 кластер, отмеченный в FAT занятым, не принадлежит ни одному файлу, начиная с кластера %2</translation>
    </message>
    <message>
        <source>%1 clusters marked in use in the FAT belong to no file, from cluster %2 on</source>
        <translation>кластеры, отмеченные в FAT занятыми, не принадлежат ни одному файлу: %1, начиная с кластера %2</translation>
    </message>
    <message>
        <source>directory number %1 is used twice</source>
        <translation>номер каталога %1 использован дважды</translation>
    </message>
    <message>
        <source>directories nest deeper than %1 levels</source>
        <translation>каталоги вложены глубже %1 уровней</translation>
    </message>
    <message>
        <source>belongs to directory number %1, which is not on the disk</source>
        <translation>относится к каталогу номер %1, которого нет на диске</translation>
    </message>
    <message>
        <source>lies in a loop of directories</source>
        <translation>лежит в замкнутом круге каталогов</translation>
    </message>
    <message>
        <source>the boot sector holds no FAT12 parameter block</source>
        <translation>в загрузочном секторе нет блока параметров FAT12</translation>
    </message>
    <message>
        <source>the RAD-50 name holds a code with no character</source>
        <translation>в имени RAD-50 есть код, которому не соответствует ни один символ</translation>
    </message>
    <message>
        <source>lies over the directory&apos;s blocks</source>
        <translation>лежит поверх блоков каталога</translation>
    </message>
    <message>
        <source>extends past the end of the image</source>
        <translation>выходит за конец образа</translation>
    </message>
    <message>
        <source>directory segment %1 extends past the end of the image</source>
        <translation>сегмент каталога %1 выходит за конец образа</translation>
    </message>
    <message>
        <source>directory segment %1 holds an entry of unknown status %2 (decimal)</source>
        <translation>в сегменте каталога %1 есть запись с неизвестным состоянием %2 (десятичное)</translation>
    </message>
    <message>
        <source>the first directory segment&apos;s header is not valid</source>
        <translation>заголовок первого сегмента каталога неверен</translation>
    </message>
    <message>
        <source>the directory goes on to segment %1 of %2</source>
        <translation>каталог продолжается в сегмент %1 из %2</translation>
    </message>
    <message>
        <source>the directory segments loop at segment %1</source>
        <translation>сегменты каталога зацикливаются на сегменте %1</translation>
    </message>
    <message>
        <source>identification block: the integrity byte is wrong</source>
        <translation>блок идентификации: неверен байт целостности</translation>
    </message>
    <message>
        <source>identification block: its sector count (%1) differs from its geometry&apos;s (%2)</source>
        <translation>блок идентификации: число секторов (%1) расходится с его геометрией (%2)</translation>
    </message>
    <message>
        <source>identification block: its geometry (%1/%2/%3) differs from the partition table&apos;s</source>
        <translation>блок идентификации: его геометрия (%1/%2/%3) расходится с геометрией таблицы разделов</translation>
    </message>
    <message>
        <source>cut short by the end of the image: %1 of %2 blocks are in it</source>
        <translation>обрезан концом образа: в нём %1 из %2 блоков</translation>
    </message>
    <message>
        <source>partition table: %1</source>
        <translation>таблица разделов: %1</translation>
    </message>
    <message>
        <source>block 7 lies past the end of the image</source>
        <translation>блок 7 лежит за концом образа</translation>
    </message>
    <message>
        <source>a geometry of zero (%1 cylinders, %2 heads, %3 sectors)</source>
        <translation>нулевая геометрия (цилиндров %1, головок %2, секторов %3)</translation>
    </message>
    <message>
        <source>%1 heads; a start word can name %2</source>
        <translation>головок %1, а слово начала может указать только %2</translation>
    </message>
    <message>
        <source>no logical disks</source>
        <translation>нет логических дисков</translation>
    </message>
    <message>
        <source>%1 logical disks counted; it holds at most %2, so none is read</source>
        <translation>логических дисков указано %1, а в ней их помещается не больше %2, поэтому ни один не читается</translation>
    </message>
    <message>
        <source>logical disk %1 %2</source>
        <translation>логический диск %1 %2</translation>
    </message>
    <message>
        <source>starts at head %1 of a drive with %2 heads</source>
        <translation>начинается на головке %1 накопителя, у которого головок %2</translation>
    </message>
    <message>
        <source>starts past the end of the disk (block %1 of %2)</source>
        <translation>начинается за концом диска (блок %1 из %2)</translation>
    </message>
    <message>
        <source>ends past the end of the disk (block %1 of %2)</source>
        <translation>кончается за концом диска (блок %1 из %2)</translation>
    </message>
    <message>
        <source>covers the partition table in block 7</source>
        <translation>закрывает таблицу разделов в блоке 7</translation>
    </message>
    <message>
        <source>holds no blocks</source>
        <translation>не содержит ни одного блока</translation>
    </message>
    <message>
        <source>overlaps logical disk %1</source>
        <translation>пересекается с логическим диском %1</translation>
    </message>
    <message>
        <source>the header leaves no room for a catalogue (first file block %1)</source>
        <translation>заголовок не оставляет места для каталога (первый блок файлов %1)</translation>
    </message>
    <message>
        <source>its first catalogue block does not carry its number</source>
        <translation>его первый блок каталога не несёт своего номера</translation>
    </message>
    <message>
        <source>%2 and %1</source>
        <translation>%2 и %1</translation>
    </message>
    <message>
        <source>the partition table has no logical disk at the top of the image</source>
        <translation>в таблице разделов нет логического диска на верхнем уровне образа</translation>
    </message>
    <message>
        <source>the partition table has no logical disk for %1</source>
        <translation>в таблице разделов нет логического диска для %1</translation>
    </message>
    <message>
        <source>%1 would lie at block %2, not at block %3 where the system disk&apos;s boot block loads it from</source>
        <translation>%1 лёг бы с блока %2, а не с блока %3, откуда его грузит загрузчик системного диска</translation>
    </message>
    <message>
        <source>%1 is protected</source>
        <translation>%1 защищён</translation>
    </message>
    <message>
        <source>%1 holds 1 protected file</source>
        <translation>в %1 один защищённый файл</translation>
    </message>
    <message>
        <source>%1 holds %2 protected files</source>
        <translation>в %1 защищённых файлов: %2</translation>
    </message>
    <message>
        <source>written raw: 65,536 bytes or more cannot be a BK-BIN file</source>
        <translation>записан как есть: в 65 536 байт и больше файл BK-BIN не бывает</translation>
    </message>
    <message>
        <source>written raw: the disk keeps no load address for it</source>
        <translation>записан как есть: диск не хранит для него адрес загрузки</translation>
    </message>
    <message>
        <source>%1 is not a directory</source>
        <translation>%1 — не каталог</translation>
    </message>
    <message>
        <source>%1 is a symbolic link; not followed</source>
        <translation>%1 — символическая ссылка; по ней не переходим</translation>
    </message>
    <message>
        <source>output %1 is a directory</source>
        <translation>%1 — каталог</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>не читается</translation>
    </message>
    <message>
        <source>too large (%1 bytes; an input must be smaller than %2)</source>
        <translation>слишком велик (%1 байт; входной файл должен быть меньше %2)</translation>
    </message>
    <message>
        <source>not a BK-BIN file (%1 bytes, too short for the %2-byte header)</source>
        <translation>не файл BK-BIN (%1 байт — меньше заголовка в %2 байта)</translation>
    </message>
    <message>
        <source>not a BK-BIN file (%1 bytes, more than the %2 a BK-BIN file may hold)</source>
        <translation>не файл BK-BIN (%1 байт — больше %2, которые вмещает файл BK-BIN)</translation>
    </message>
    <message>
        <source>not a BK-BIN file (at least %1 bytes, more than the %2 a BK-BIN file may hold)</source>
        <translation>не файл BK-BIN (не меньше %1 байт — больше %2, которые вмещает файл BK-BIN)</translation>
    </message>
    <message>
        <source>not a BK-BIN file (header says %1 bytes, file holds %2)</source>
        <translation>не файл BK-BIN (по заголовку %1 байт, в файле %2)</translation>
    </message>
    <message>
        <source>a valid BK-BIN file</source>
        <translation>правильный файл BK-BIN</translation>
    </message>
    <message>
        <source>output %1 exists</source>
        <translation>файл %1 уже есть и оставлен как был</translation>
    </message>
    <message>
        <source>output %1 kept changing while it was written; left alone</source>
        <translation>файл %1 всё время менялся, пока его записывали; оставлен как есть</translation>
    </message>
    <message>
        <source>output %1 is a link planted by another user in a shared directory; not followed</source>
        <translation>%1 — ссылка, оставленная другим пользователем в общей папке; по ней не переходим</translation>
    </message>
    <message>
        <source>output %1 is a dangling link to %2 outside its directory</source>
        <translation>%1 — ссылка на несуществующий %2 вне своей папки</translation>
    </message>
    <message>
        <source>output %1 was written in this run</source>
        <translation>файл %1 только что записан этим же действием</translation>
    </message>
    <message>
        <source>output %1 was written from %2 in this run</source>
        <translation>файл %1 только что записан этим же действием из %2</translation>
    </message>
    <message>
        <source>output %1 is the input itself, which is never written over</source>
        <translation>%1 — сам читаемый файл, поверх него никогда не пишем</translation>
    </message>
    <message>
        <source>output %1 is a symbolic link; not followed</source>
        <translation>%1 — символическая ссылка; по ней не переходим</translation>
    </message>
    <message>
        <source>empty (0 bytes)</source>
        <translation>пустой (0 байт)</translation>
    </message>
    <message>
        <source>%1 bytes: 80 tracks, 2 sides, 10 sectors of 512 bytes</source>
        <translation>%1 байт: 80 дорожек, 2 стороны, 10 секторов по 512 байт</translation>
    </message>
    <message>
        <source>%1 bytes: 80 tracks, 1 side, 10 sectors of 512 bytes</source>
        <translation>%1 байт: 80 дорожек, 1 сторона, 10 секторов по 512 байт</translation>
    </message>
    <message>
        <source>%1 bytes: %2 sectors of 512 bytes</source>
        <translation>%1 байт: секторов по 512 байт — %2</translation>
    </message>
    <message>
        <source>%1 bytes: %2 sectors of 512 bytes and %3 bytes of one more</source>
        <translation>%1 байт: секторов по 512 байт — %2, и ещё %3 байт следующего</translation>
    </message>
    <message>
        <source>%1 bytes, not a whole number of 512-byte sectors</source>
        <translation>%1 байт — не целое число секторов по 512 байт</translation>
    </message>
    <message>
        <source>%1 bytes, more than a floppy image&apos;s 2 MiB</source>
        <translation>%1 байт — больше 2 МиБ образа дискеты</translation>
    </message>
    <message>
        <source>not a disk image: %1</source>
        <translation>не образ диска: %1</translation>
    </message>
    <message>
        <source>only read, never changed: %1</source>
        <translation>только читается и никогда не меняется: %1</translation>
    </message>
    <message>
        <source>no known disk system on it (%1)</source>
        <translation>на нём нет известной дисковой системы (%1)</translation>
    </message>
    <message>
        <source>not a standard floppy size: %1</source>
        <translation>не стандартный размер дискеты: %1</translation>
    </message>
    <message>
        <source>no disk system found on the image</source>
        <translation>на образе не найдена дисковая система</translation>
    </message>
    <message>
        <source>not a directory</source>
        <translation>не каталог</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или каталога</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Доступ запрещён</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Действие не разрешено</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>На устройстве не осталось места</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Дисковая квота исчерпана</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Файловая система только для чтения</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Это каталог</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Это не каталог</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Файл уже существует</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Слишком длинное имя файла</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Слишком много уровней символических ссылок</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Открыто слишком много файлов</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Файл слишком велик</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Устройство или ресурс занят</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Недопустимое имя файла</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Доступ к файлу запрещён</translation>
    </message>
    <message>
        <source>Read beyond end of file</source>
        <translation>Чтение за концом файла</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Диск заполнен</translation>
    </message>
    <message>
        <source>Invalid numeric input</source>
        <translation>Недопустимое число на входе</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Ошибка ввода-вывода %1</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>отказано</translation>
    </message>
    <message>
        <source>skipped: not a BK-BIN file name (NAME.bin, with no other .bin in it)</source>
        <translation>пропущен: это не имя файла BK-BIN (ИМЯ.bin, без другого .bin в нём)</translation>
    </message>
    <message>
        <source>empty file name</source>
        <translation>пустое имя файла</translation>
    </message>
    <message>
        <source>output %1 is write-protected or not accessible</source>
        <translation>выходной файл %1 защищён от записи или недоступен</translation>
    </message>
    <message>
        <source>write-protected or not accessible</source>
        <translation>защищён от записи или недоступен</translation>
    </message>
    <message>
        <source>the load address is above 177777</source>
        <translation>адрес загрузки больше 177777</translation>
    </message>
    <message>
        <source>changed after it was read; its new version was left as it is</source>
        <translation>изменился после чтения; его новая версия оставлена как есть</translation>
    </message>
    <message>
        <source>the output is the input itself, left alone</source>
        <translation>выходной файл — это сам входной; он не тронут</translation>
    </message>
    <message>
        <source>the result %1 is %2 bytes; BK-BIN files of %3 bytes and more cannot be read back</source>
        <translation>результат %1 занимает %2 байт; файлы BK-BIN от %3 байт и больше нельзя прочитать обратно</translation>
    </message>
    <message>
        <source>replaced by a new file; its other names (hard links) keep the old contents</source>
        <translation>заменён новым файлом; его другие имена (жёсткие ссылки) хранят прежнее содержимое</translation>
    </message>
    <message>
        <source>replaced by a new file, whose owner or group could not be kept</source>
        <translation>заменён новым файлом, у которого не удалось сохранить владельца или группу</translation>
    </message>
    <message>
        <source>removed %1, an older version left by a run that was stopped</source>
        <translation>удалён %1 — старая версия, оставленная прерванным запуском</translation>
    </message>
    <message>
        <source>%1 was left by a run that was stopped and is newer than the image; compare the two and remove it</source>
        <translation>%1 оставлен прерванным запуском и новее образа; сравните их и удалите его</translation>
    </message>
</context>
</TS>
