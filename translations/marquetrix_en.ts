<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutPanel</name>
    <message>
        <source>网站:</source>
        <translation>Web:</translation>
    </message>
    <message>
        <source>邮箱:</source>
        <translation>Mail:</translation>
    </message>
</context>
<context>
    <name>ArtPanel</name>
    <message>
        <source>图像路径:</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source> 列</source>
        <translation> chars</translation>
    </message>
    <message>
        <source>字符:</source>
        <translation>Symbols:</translation>
    </message>
    <message>
        <source>方块</source>
        <translation>Blocks</translation>
    </message>
    <message>
        <source>盲文</source>
        <translation>Braille</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>颜色:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>16 色</source>
        <translation>16 colours</translation>
    </message>
    <message>
        <source>256 色</source>
        <translation>256 colours</translation>
    </message>
    <message>
        <source>真彩色</source>
        <translation>Full colour</translation>
    </message>
    <message>
        <source>反色</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>浅底深字，如纸张或白色网页</source>
        <translation>Dark letters on a light ground, as on paper or a white page</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>加入图库…</source>
        <translation>To Gallery…</translation>
    </message>
    <message>
        <source>以黑白文字（浅底深字，如图库所示）加入所选分类</source>
        <translation>Adds the art in black and white (dark letters on a light ground, as the gallery shows them) to a category you choose</translation>
    </message>
    <message>
        <source>保存…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>加入图库</source>
        <translation>Add to Gallery</translation>
    </message>
    <message>
        <source>分类:</source>
        <translation>Category:</translation>
    </message>
    <message>
        <source>保存文本画</source>
        <translation>Save Text Art</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>ANSI 文本 (*.ans)</source>
        <translation>ANSI text (*.ans)</translation>
    </message>
    <message>
        <source>网页 (*.html *.htm)</source>
        <translation>Web pages (*.html *.htm)</translation>
    </message>
    <message>
        <source>Please select an image first.</source>
        <translation>Please select an image first.</translation>
    </message>
    <message>
        <source>The text art is now picture %1 of &quot;%2&quot;.</source>
        <translation>The text art is now picture %1 of &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>The text art cannot replace the picture it is made from. Please choose another file.</source>
        <translation>The text art cannot replace the picture it is made from. Please choose another file.</translation>
    </message>
    <message>
        <source>抖动:</source>
        <translation>Dither:</translation>
    </message>
    <message>
        <source>单个字符显示不了的明暗与颜色如何分给相邻字符</source>
        <translation>How the tone and colour a single character cannot show is passed on to its neighbours</translation>
    </message>
    <message>
        <source>有序</source>
        <translation>Ordered</translation>
    </message>
    <message>
        <source>扩散</source>
        <translation>Diffusion</translation>
    </message>
    <message>
        <source>背景:</source>
        <translation>Ground:</translation>
    </message>
    <message>
        <source>文本画的底色；自动时随“反色”为黑底或白底</source>
        <translation>The colour the art is drawn on; Auto gives black, or white when inverted</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>White</translation>
    </message>
    <message>
        <source>深灰</source>
        <translation>Dark grey</translation>
    </message>
    <message>
        <source>深蓝</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>米色</source>
        <translation>Beige</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>缩放预览，使整幅文本画显示在框内；不选时按字号显示</source>
        <translation>Scales the preview so that all of the art shows in the box; unticked, the art shows at the font size</translation>
    </message>
    <message>
        <source>字号:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source> 像素</source>
        <translation> px</translation>
    </message>
    <message>
        <source>字符的大小：不适合窗口时的预览与保存的 PNG 图片</source>
        <translation>The size of the characters: in the preview when it is not fitted, and in a saved PNG picture</translation>
    </message>
    <message>
        <source>正在生成文本画…</source>
        <translation>Making the text art…</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>文本画的图片会有 %1 × %2 像素，太大，无法保存为 PNG。请减小宽度或字号。</source>
        <translation>A picture of the text art would be %1 × %2 pixels, too large to save as PNG. Please choose a smaller width or font size.</translation>
    </message>
</context>
<context>
    <name>BannerPanel</name>
    <message>
        <source>已转换文本:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>经典字符:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>类型 1 (小写)</source>
        <translation>Type 1 (lowercase)</translation>
    </message>
    <message>
        <source>类型 2</source>
        <translation>Type 2</translation>
    </message>
    <message>
        <source>类型 3 (大写)</source>
        <translation>Type 3 (capitals)</translation>
    </message>
    <message>
        <source>类型 4</source>
        <translation>Type 4</translation>
    </message>
    <message>
        <source>类型 5 (大写)</source>
        <translation>Type 5 (capitals)</translation>
    </message>
    <message>
        <source>类型 6</source>
        <translation>Type 6</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>系统字体…</source>
        <translation>System font...</translation>
    </message>
</context>
<context>
    <name>Categories</name>
    <message>
        <source>人物</source>
        <translation>People</translation>
    </message>
    <message>
        <source>动物</source>
        <translation>Animals</translation>
    </message>
    <message>
        <source>卡通</source>
        <translation>Cartoons</translation>
    </message>
    <message>
        <source>示爱</source>
        <translation>Love</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>象征</source>
        <translation>Symbols</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Others</translation>
    </message>
</context>
<context>
    <name>ColorBox</name>
    <message>
        <source>Custom colour</source>
        <translation>Custom colour</translation>
    </message>
</context>
<context>
    <name>ConverterPanel</name>
    <message>
        <source>输入选项</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>图像路径:</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>输出选项</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>保存路径:</source>
        <translation>Save to:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>网页标题:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>返回颜色:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>字体大小:</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>字符模式:</source>
        <translation>Characters:</translation>
    </message>
    <message>
        <source>用户字符</source>
        <translation>Your text</translation>
    </message>
    <message>
        <source>随机字符</source>
        <translation>Random letters</translation>
    </message>
    <message>
        <source>随机数字</source>
        <translation>Random digits</translation>
    </message>
    <message>
        <source>自定义文本:</source>
        <translation>Your text:</translation>
    </message>
    <message>
        <source>转换后自动浏览</source>
        <translation>View after converting</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source> 列</source>
        <translation> cells</translation>
    </message>
    <message>
        <source>图像预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>图像大小:</source>
        <translation>Image size:</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>HTML查看</source>
        <translation>View HTML</translation>
    </message>
    <message>
        <source>Please select an image to convert.</source>
        <translation>Please select an image to convert.</translation>
    </message>
    <message>
        <source>Please select the save path for the HTML file.</source>
        <translation>Please select the save path for the HTML file.</translation>
    </message>
    <message>
        <source>This function can be carried out only after conversion.</source>
        <translation>This function can be carried out only after conversion.</translation>
    </message>
    <message>
        <source>The page cannot replace the picture it is made from. Please choose another file.</source>
        <translation>The page cannot replace the picture it is made from. Please choose another file.</translation>
    </message>
</context>
<context>
    <name>CoreMessages</name>
    <message>
        <source>Another Marquetrix is changing the library at the moment; try again in a moment.</source>
        <translation>Another Marquetrix is changing the library at the moment; try again in a moment.</translation>
    </message>
    <message>
        <source>The text holds NUL bytes: it is a binary file, not text</source>
        <translation>The text holds NUL bytes: it is a binary file, not text</translation>
    </message>
    <message>
        <source>The text holds a separator line (%1), which would split the picture; import it instead</source>
        <translation>The text holds a separator line (%1), which would split the picture; import it instead</translation>
    </message>
    <message>
        <source>The picture is empty: there is nothing to add</source>
        <translation>The picture is empty: there is nothing to add</translation>
    </message>
    <message>
        <source>The text holds no picture: it is empty or blank</source>
        <translation>The text holds no picture: it is empty or blank</translation>
    </message>
    <message>
        <source>There is no picture to add</source>
        <translation>There is no picture to add</translation>
    </message>
    <message>
        <source>There is no category %1</source>
        <translation>There is no category %1</translation>
    </message>
    <message>
        <source>There is no picture %1 to delete</source>
        <translation>There is no picture %1 to delete</translation>
    </message>
    <message>
        <source>Category %1 has no pictures: there is nothing to delete</source>
        <translation>Category %1 has no pictures: there is nothing to delete</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than 1 GiB: too large for a category</source>
        <translation>&quot;%1&quot; is larger than 1 GiB: too large for a category</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would grow past 1 GiB; the category file is full</source>
        <translation>&quot;%1&quot; would grow past 1 GiB; the category file is full</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than %2: too large to read</source>
        <translation>&quot;%1&quot; is larger than %2: too large to read</translation>
    </message>
    <message>
        <source>Cannot export to &quot;%1&quot;: it is the category file itself</source>
        <translation>Cannot export to &quot;%1&quot;: it is the category file itself</translation>
    </message>
    <message>
        <source>Cannot change the library in &quot;%1&quot;: the folder cannot be written</source>
        <translation>Cannot change the library in &quot;%1&quot;: the folder cannot be written</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist</source>
        <translation>The folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a folder, not a file</source>
        <translation>Cannot read &quot;%1&quot;: it is a folder, not a file</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a named pipe, not a file</source>
        <translation>Cannot read &quot;%1&quot;: it is a named pipe, not a file</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a device, not a file</source>
        <translation>Cannot read &quot;%1&quot;: it is a device, not a file</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a socket, not a file</source>
        <translation>Cannot read &quot;%1&quot;: it is a socket, not a file</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is not a regular file</source>
        <translation>Cannot read &quot;%1&quot;: it is not a regular file</translation>
    </message>
    <message>
        <source>The font family &apos;%1&apos; is not installed.</source>
        <translation>The font family &apos;%1&apos; is not installed.</translation>
    </message>
    <message>
        <source>The font system cannot start.</source>
        <translation>The font system cannot start.</translation>
    </message>
    <message>
        <source>The font family &apos;%1&apos; cannot be read from %2.</source>
        <translation>The font family &apos;%1&apos; cannot be read from %2.</translation>
    </message>
    <message>
        <source>The font family &apos;%1&apos; has no %2 pixel size.</source>
        <translation>The font family &apos;%1&apos; has no %2 pixel size.</translation>
    </message>
    <message>
        <source>The banner would be larger than %1 pixels; shorten the text or choose a smaller size.</source>
        <translation>The banner would be larger than %1 pixels; shorten the text or choose a smaller size.</translation>
    </message>
    <message>
        <source>The banner would be larger than %1 MiB; shorten the text or choose a smaller size.</source>
        <translation>The banner would be larger than %1 MiB; shorten the text or choose a smaller size.</translation>
    </message>
    <message>
        <source>The character %1 carries %2 combining characters; a banner takes at most %3 on one character.</source>
        <translation>The character %1 carries %2 combining characters; a banner takes at most %3 on one character.</translation>
    </message>
    <message>
        <source>The fill is empty: give one character.</source>
        <translation>The fill is empty: give one character.</translation>
    </message>
    <message>
        <source>The fill must be one character, not %1 (&apos;%2&apos;).</source>
        <translation>The fill must be one character, not %1 (&apos;%2&apos;).</translation>
    </message>
    <message>
        <source>The fill cannot be a control character (%1).</source>
        <translation>The fill cannot be a control character (%1).</translation>
    </message>
    <message>
        <source>The fill must be a visible character, not %1.</source>
        <translation>The fill must be a visible character, not %1.</translation>
    </message>
    <message>
        <source>The size must be from %1 to %2 pixels, not %3.</source>
        <translation>The size must be from %1 to %2 pixels, not %3.</translation>
    </message>
    <message>
        <source>The font &apos;%1&apos; has no glyph for %2; the banner leaves them blank.</source>
        <translation>The font &apos;%1&apos; has no glyph for %2; the banner leaves them blank.</translation>
    </message>
    <message>
        <source>This is not a FIGlet font: its first line does not start with flf2a or tlf2a.</source>
        <translation>This is not a FIGlet font: its first line does not start with flf2a or tlf2a.</translation>
    </message>
    <message>
        <source>The zip archive is encrypted.</source>
        <translation>The zip archive is encrypted.</translation>
    </message>
    <message>
        <source>The zip archive cannot be unpacked.</source>
        <translation>The zip archive cannot be unpacked.</translation>
    </message>
    <message>
        <source>The zip archive unpacks to more than a font can hold (%1 MiB).</source>
        <translation>The zip archive unpacks to more than a font can hold (%1 MiB).</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>Cannot open &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Cannot read &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;.</source>
        <translation>Cannot read &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>Cannot create &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Cannot write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>All images (%1)</source>
        <translation>All images (%1)</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s header line ends after its signature.</source>
        <translation>The FIGlet font&apos;s header line ends after its signature.</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s header line lacks its height, baseline, maximum length, layout or comment count.</source>
        <translation>The FIGlet font&apos;s header line lacks its height, baseline, maximum length, layout or comment count.</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s height of %1 rows is beyond %2.</source>
        <translation>The FIGlet font&apos;s height of %1 rows is beyond %2.</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s height of %1 rows is 0 or less: it draws no rows.</source>
        <translation>The FIGlet font&apos;s height of %1 rows is 0 or less: it draws no rows.</translation>
    </message>
    <message>
        <source>The FIGlet font &quot;%1&quot; ends before its first glyph: the file is cut short.</source>
        <translation>The FIGlet font &quot;%1&quot; ends before its first glyph: the file is cut short.</translation>
    </message>
    <message>
        <source>The FIGlet font &quot;%1&quot; ends at line %2, before its glyph for &apos;%3&apos; (%4): the characters from there on draw nothing.</source>
        <translation>The FIGlet font &quot;%1&quot; ends at line %2, before its glyph for &apos;%3&apos; (%4): the characters from there on draw nothing.</translation>
    </message>
    <message>
        <source>The zip archive is damaged: its first entry&apos;s header is incomplete.</source>
        <translation>The zip archive is damaged: its first entry&apos;s header is incomplete.</translation>
    </message>
    <message>
        <source>The zip archive is damaged: its first entry&apos;s size is unknown.</source>
        <translation>The zip archive is damaged: its first entry&apos;s size is unknown.</translation>
    </message>
    <message>
        <source>The zip archive is damaged: its first entry does not unpack.</source>
        <translation>The zip archive is damaged: its first entry does not unpack.</translation>
    </message>
    <message>
        <source>The zip archive uses a compression method other than deflate.</source>
        <translation>The zip archive uses a compression method other than deflate.</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; does not exist</source>
        <translation>The catalogue &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; is not a catalogue database</source>
        <translation>The catalogue &quot;%1&quot; is not a catalogue database</translation>
    </message>
    <message>
        <source>The catalogue is not open</source>
        <translation>The catalogue is not open</translation>
    </message>
    <message>
        <source>The SQLite database driver is not available</source>
        <translation>The SQLite database driver is not available</translation>
    </message>
    <message>
        <source>Cannot open the catalogue &quot;%1&quot;: %2</source>
        <translation>Cannot open the catalogue &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot create the catalogue &quot;%1&quot;: %2</source>
        <translation>Cannot create the catalogue &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot open the folder &quot;%1&quot;: %2</source>
        <translation>Cannot open the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder</source>
        <translation>&quot;%1&quot; is not a folder</translation>
    </message>
    <message>
        <source>The text is not in one encoding: line %1 is not valid %2 as the other lines are</source>
        <translation>The text is not in one encoding: line %1 is not valid %2 as the other lines are</translation>
    </message>
    <message>
        <source>The text is not in one encoding: line %1 is not valid %2 as its first line says</source>
        <translation>The text is not in one encoding: line %1 is not valid %2 as its first line says</translation>
    </message>
    <message>
        <source>The text holds a byte 26 (an end-of-file mark) in line %1, which would cut the picture short: it is not plain text</source>
        <translation>The text holds a byte 26 (an end-of-file mark) in line %1, which would cut the picture short: it is not plain text</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names; it is left unchanged</source>
        <translation>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names; it is left unchanged</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names; nothing was exported</source>
        <translation>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names; nothing was exported</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names</source>
        <translation>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a byte 26 (an end-of-file mark) in line %2 with more text after it; the library reads the file only up to that byte, so it is left unchanged: remove the byte first</source>
        <translation>&quot;%1&quot; holds a byte 26 (an end-of-file mark) in line %2 with more text after it; the library reads the file only up to that byte, so it is left unchanged: remove the byte first</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds only %2 pictures, fewer than the catalogue counts; rebuild the catalogue</source>
        <translation>&quot;%1&quot; holds only %2 pictures, fewer than the catalogue counts; rebuild the catalogue</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 pictures, but the catalogue counts %3; rebuild the catalogue</source>
        <translation>&quot;%1&quot; holds %2 pictures, but the catalogue counts %3; rebuild the catalogue</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 picture, but the catalogue counts %3; rebuild the catalogue</source>
        <translation>&quot;%1&quot; holds %2 picture, but the catalogue counts %3; rebuild the catalogue</translation>
    </message>
    <message>
        <source>Category %1 has %2 pictures: there is no picture %3</source>
        <translation>Category %1 has %2 pictures: there is no picture %3</translation>
    </message>
    <message>
        <source>Category %1 has %2 picture: there is no picture %3</source>
        <translation>Category %1 has %2 picture: there is no picture %3</translation>
    </message>
    <message>
        <source>Cannot export to &quot;%1&quot;: it is a file of the library in &quot;%2&quot;</source>
        <translation>Cannot export to &quot;%1&quot;: it is a file of the library in &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Cannot change the library in &quot;%1&quot;: cannot create &quot;%2&quot;: %3</source>
        <translation>Cannot change the library in &quot;%1&quot;: cannot create &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Cannot keep a copy of &quot;%1&quot;: %2</source>
        <translation>Cannot keep a copy of &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot put &quot;%1&quot; back from &quot;%2&quot;: %3</source>
        <translation>Cannot put &quot;%1&quot; back from &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>The image file does not exist: %1</source>
        <translation>The image file does not exist: %1</translation>
    </message>
    <message>
        <source>The image is too large: %1*%2 pixels need more than %3 MB</source>
        <translation>The image is too large: %1*%2 pixels need more than %3 MB</translation>
    </message>
    <message>
        <source>The picture is too large to read: %1 needs %2 MB at once, more than the %3 MB a picture may take</source>
        <translation>The picture is too large to read: %1 needs %2 MB at once, more than the %3 MB a picture may take</translation>
    </message>
    <message>
        <source>The picture is damaged or cut short: its header claims %1*%2 pixels, more than its %3 bytes can hold</source>
        <translation>The picture is damaged or cut short: its header claims %1*%2 pixels, more than its %3 bytes can hold</translation>
    </message>
    <message>
        <source>The bitmap file is truncated: it ends before its last pixel row</source>
        <translation>The bitmap file is truncated: it ends before its last pixel row</translation>
    </message>
    <message>
        <source>the bitmap file is cut short: its pixels would start at byte %1, past the end of its %2 bytes</source>
        <translation>the bitmap file is cut short: its pixels would start at byte %1, past the end of its %2 bytes</translation>
    </message>
    <message>
        <source>the bitmap file ends inside its header: it is cut short</source>
        <translation>the bitmap file ends inside its header: it is cut short</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: a header of %1 bytes is no bitmap&apos;s</source>
        <translation>the bitmap&apos;s header is damaged: a header of %1 bytes is no bitmap&apos;s</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: it claims %1 colour planes, where a bitmap has one</source>
        <translation>the bitmap&apos;s header is damaged: it claims %1 colour planes, where a bitmap has one</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: %1 bits a pixel is no bitmap&apos;s layout</source>
        <translation>the bitmap&apos;s header is damaged: %1 bits a pixel is no bitmap&apos;s layout</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: its compression %1 does not go with %2 bits a pixel</source>
        <translation>the bitmap&apos;s header is damaged: its compression %1 does not go with %2 bits a pixel</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: its compression %1 is no bitmap&apos;s</source>
        <translation>the bitmap&apos;s header is damaged: its compression %1 is no bitmap&apos;s</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: its palette claims %1 colours, more than the 256 a bitmap has</source>
        <translation>the bitmap&apos;s header is damaged: its palette claims %1 colours, more than the 256 a bitmap has</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: it claims a picture of %1*%2 pixels</source>
        <translation>the bitmap&apos;s header is damaged: it claims a picture of %1*%2 pixels</translation>
    </message>
    <message>
        <source>the file ends inside the picture&apos;s data: it is cut short</source>
        <translation>the file ends inside the picture&apos;s data: it is cut short</translation>
    </message>
    <message>
        <source>the file ends before its first picture: it is cut short</source>
        <translation>the file ends before its first picture: it is cut short</translation>
    </message>
    <message>
        <source>the file ends inside %1: it is cut short</source>
        <translation>the file ends inside %1: it is cut short</translation>
    </message>
    <message>
        <source>the picture&apos;s data ends before its last row: it is damaged or cut short</source>
        <translation>the picture&apos;s data ends before its last row: it is damaged or cut short</translation>
    </message>
    <message>
        <source>the picture&apos;s data is damaged: a code beyond the table of strings</source>
        <translation>the picture&apos;s data is damaged: a code beyond the table of strings</translation>
    </message>
    <message>
        <source>the GIF holds no picture</source>
        <translation>the GIF holds no picture</translation>
    </message>
    <message>
        <source>the GIF&apos;s first picture has no pixels</source>
        <translation>the GIF&apos;s first picture has no pixels</translation>
    </message>
    <message>
        <source>the GIF is damaged: a block of an unknown kind (%1) before its first picture</source>
        <translation>the GIF is damaged: a block of an unknown kind (%1) before its first picture</translation>
    </message>
    <message>
        <source>the GIF is damaged: its code size %1 is not one of 1 to 8</source>
        <translation>the GIF is damaged: its code size %1 is not one of 1 to 8</translation>
    </message>
    <message>
        <source>the WebP file is cut short: its header gives it %1 bytes, and it has %2</source>
        <translation>the WebP file is cut short: its header gives it %1 bytes, and it has %2</translation>
    </message>
    <message>
        <source>the WebP file holds no picture: it ends after its header</source>
        <translation>the WebP file holds no picture: it ends after its header</translation>
    </message>
    <message>
        <source>the WebP file holds no picture: its first part is &quot;%1&quot; where VP8, VP8L or VP8X belongs</source>
        <translation>the WebP file holds no picture: its first part is &quot;%1&quot; where VP8, VP8L or VP8X belongs</translation>
    </message>
    <message>
        <source>the WebP file holds no picture: its header names a canvas of %1*%2 pixels and nothing follows to fill it</source>
        <translation>the WebP file holds no picture: its header names a canvas of %1*%2 pixels and nothing follows to fill it</translation>
    </message>
    <message>
        <source>the %1 cannot be decoded: it is damaged, cut short or of a kind the reader does not read (%2)</source>
        <translation>the %1 cannot be decoded: it is damaged, cut short or of a kind the reader does not read (%2)</translation>
    </message>
    <message>
        <source>not a readable JPEG picture</source>
        <translation>not a readable JPEG picture</translation>
    </message>
    <message>
        <source>not a readable PNG picture</source>
        <translation>not a readable PNG picture</translation>
    </message>
    <message>
        <source>Not enough memory to convert the image</source>
        <translation>Not enough memory to convert the image</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: no image reader for this kind of picture</source>
        <translation>Cannot read &quot;%1&quot;: no image reader for this kind of picture</translation>
    </message>
    <message>
        <source>Cannot read the picture: %1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>the file ends inside the GIF&apos;s header: it is cut short</source>
        <translation>the file ends inside the GIF&apos;s header: it is cut short</translation>
    </message>
    <message>
        <source>the file ends inside its colour table: it is cut short</source>
        <translation>the file ends inside its colour table: it is cut short</translation>
    </message>
    <message>
        <source>the file ends inside the first picture&apos;s header: it is cut short</source>
        <translation>the file ends inside the first picture&apos;s header: it is cut short</translation>
    </message>
    <message>
        <source>the picture is damaged or cut short (%1)</source>
        <translation>the picture is damaged or cut short (%1)</translation>
    </message>
    <message>
        <source>its colours are neither grey, YCbCr, RGB nor CMYK</source>
        <translation>its colours are neither grey, YCbCr, RGB nor CMYK</translation>
    </message>
    <message>
        <source>the file ends early</source>
        <translation>the file ends early</translation>
    </message>
    <message>
        <source>the file cannot be read any more</source>
        <translation>the file cannot be read any more</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>the PNG data is damaged or ends early (%1)</source>
        <translation>the PNG data is damaged or ends early (%1)</translation>
    </message>
    <message>
        <source>the PNG data is damaged (unknown row filter)</source>
        <translation>the PNG data is damaged (unknown row filter)</translation>
    </message>
    <message>
        <source>the PNG data is damaged or ends early</source>
        <translation>the PNG data is damaged or ends early</translation>
    </message>
    <message>
        <source>a checksum of the PNG data does not match: the file is damaged</source>
        <translation>a checksum of the PNG data does not match: the file is damaged</translation>
    </message>
    <message>
        <source>not enough memory to decode the picture</source>
        <translation>not enough memory to decode the picture</translation>
    </message>
    <message>
        <source>The banner would be larger than %1 MiB: use a shorter text or another font.</source>
        <translation>The banner would be larger than %1 MiB: use a shorter text or another font.</translation>
    </message>
    <message>
        <source>The text is too long to be ordered for display.</source>
        <translation>The text is too long to be ordered for display.</translation>
    </message>
    <message>
        <source>The banner cannot be drawn: out of memory.</source>
        <translation>The banner cannot be drawn: out of memory.</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; is locked by another program; try again in a moment.</source>
        <translation>The catalogue &quot;%1&quot; is locked by another program; try again in a moment.</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; cannot be read: %2</source>
        <translation>The catalogue &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Cannot fill the catalogue &quot;%1&quot;: %2</source>
        <translation>Cannot fill the catalogue &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot rebuild the catalogue &quot;%1&quot;: %2</source>
        <translation>Cannot rebuild the catalogue &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot store the catalogue &quot;%1&quot;: %2</source>
        <translation>Cannot store the catalogue &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot start a change of the catalogue &quot;%1&quot;: %2</source>
        <translation>Cannot start a change of the catalogue &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot store the change of the catalogue &quot;%1&quot;: %2</source>
        <translation>Cannot store the change of the catalogue &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot count the pictures of category %1: %2</source>
        <translation>Cannot count the pictures of category %1: %2</translation>
    </message>
    <message>
        <source>Cannot delete picture %1 of category %2: %3</source>
        <translation>Cannot delete picture %1 of category %2: %3</translation>
    </message>
    <message>
        <source>Cannot renumber the pictures of category %1: %2</source>
        <translation>Cannot renumber the pictures of category %1: %2</translation>
    </message>
    <message>
        <source>Cannot add a picture to category %1: %2</source>
        <translation>Cannot add a picture to category %1: %2</translation>
    </message>
    <message>
        <source>a %1 of %2*%3 pixels, read whole,</source>
        <translation>a %1 of %2*%3 pixels, read whole,</translation>
    </message>
    <message>
        <source>a progressive JPEG of %1*%2 pixels</source>
        <translation>a progressive JPEG of %1*%2 pixels</translation>
    </message>
    <message>
        <source>a JPEG that its Exif data turns, decoded at %1*%2 pixels,</source>
        <translation>a JPEG that its Exif data turns, decoded at %1*%2 pixels,</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>picture</translation>
    </message>
    <message>
        <source>%1 picture</source>
        <translation>%1 picture</translation>
    </message>
    <message>
        <source>an extension block</source>
        <translation>an extension block</translation>
    </message>
    <message>
        <source>the picture&apos;s colour table</source>
        <translation>the picture&apos;s colour table</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>the file ended early</source>
        <translation>the file ended early</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: it is a folder, not a file</source>
        <translation>Cannot create &quot;%1&quot;: it is a folder, not a file</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: %2</source>
        <translation>Cannot save &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>the frames of a %1 picture of %2*%3 pixels</source>
        <translation>the frames of a %1 picture of %2*%3 pixels</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>Cannot open &quot;%1&quot;: the desktop has no program to open it. Installing xdg-utils and a web browser usually helps.</source>
        <translation>Cannot open &quot;%1&quot;: the desktop has no program to open it. Installing xdg-utils and a web browser usually helps.</translation>
    </message>
</context>
<context>
    <name>ErrorGuard</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>GalleryPanel</name>
    <message>
        <source>首个</source>
        <translation>First</translation>
    </message>
    <message>
        <source>向前</source>
        <translation>Prev</translation>
    </message>
    <message>
        <source>向后</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>末个</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>合计记录:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>当前记录:</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Do you really want to delete the record from the library?</source>
        <translation>Do you really want to delete the record from the library?</translation>
    </message>
    <message>
        <source>粘贴为新图片</source>
        <translation>Paste as new picture</translation>
    </message>
    <message>
        <source>从文件导入…</source>
        <translation>Import from file…</translation>
    </message>
    <message>
        <source>删除此图片</source>
        <translation>Delete this picture</translation>
    </message>
    <message>
        <source>导出分类…</source>
        <translation>Export category…</translation>
    </message>
    <message>
        <source>从文件导入</source>
        <translation>Import from file</translation>
    </message>
    <message>
        <source>导出分类</source>
        <translation>Export category</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>The category was written to &quot;%1&quot;.</source>
        <translation>The category was written to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The picture in &quot;%1&quot; is now picture %2 of &quot;%3&quot;.</source>
        <translation>The picture in &quot;%1&quot; is now picture %2 of &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>The %1 pictures in &quot;%2&quot; are now pictures %3 to %4 of &quot;%5&quot;.</source>
        <translation>The %1 pictures in &quot;%2&quot; are now pictures %3 to %4 of &quot;%5&quot;.</translation>
    </message>
</context>
<context>
    <name>ItemDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>A file already exists there. Do you really want to replace it?</source>
        <translation>A file already exists there. Do you really want to replace it?</translation>
    </message>
</context>
<context>
    <name>ProductInfo</name>
    <message>
        <source>版本:1.00</source>
        <translation>Version: 1.00</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>SystemFontDialog</name>
    <message>
        <source>系统字体</source>
        <translation>System font</translation>
    </message>
    <message>
        <source> 像素</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>用字符:</source>
        <translation>Character:</translation>
    </message>
    <message>
        <source>用字本身</source>
        <translation>The character itself</translation>
    </message>
    <message>
        <source>方形像素 (单宽字符写两次)</source>
        <translation>Square pixels (narrow characters written twice)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>字体:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>填充:</source>
        <translation>Fill:</translation>
    </message>
</context>
<context>
    <name>TfrmFlash</name>
    <message>
        <source>用字符拼成的图画</source>
        <translation>text art made of characters</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ASCII 艺术</source>
        <translation>ASCII Art</translation>
    </message>
    <message>
        <source>ASCII 工具</source>
        <translation>ASCII Tools</translation>
    </message>
    <message>
        <source>图像到HTML</source>
        <translation>Image to HTML</translation>
    </message>
    <message>
        <source>艺术字符</source>
        <translation>Banner Letters</translation>
    </message>
    <message>
        <source>图像到文本画</source>
        <translation>Image to Text Art</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>TfrmMessage</name>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
