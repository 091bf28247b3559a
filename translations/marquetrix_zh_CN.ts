<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AboutPanel</name>
    <message>
        <source>网站:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>邮箱:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArtPanel</name>
    <message>
        <source>图像路径:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字符:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>盲文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>颜色:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>256 色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>真彩色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浅底深字，如纸张或白色网页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加入图库…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以黑白文字（浅底深字，如图库所示）加入所选分类</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select an image first.</source>
        <translation>请先选择一幅图像。</translation>
    </message>
    <message>
        <source>加入图库</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分类:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text art is now picture %1 of &quot;%2&quot;.</source>
        <translation>文本画已成为“%2”的第 %1 幅图画。</translation>
    </message>
    <message>
        <source>保存文本画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANSI 文本 (*.ans)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网页 (*.html *.htm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text art cannot replace the picture it is made from. Please choose another file.</source>
        <translation>文本画不能替换生成它的图像。请选择另一个文件。</translation>
    </message>
    <message>
        <source>抖动:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单个字符显示不了的明暗与颜色如何分给相邻字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扩散</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本画的底色；自动时随“反色”为黑底或白底</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>黑色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>白色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>深灰</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>深蓝</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>米色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩放预览，使整幅文本画显示在框内；不选时按字号显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字号:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字符的大小：不适合窗口时的预览与保存的 PNG 图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在生成文本画…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本画的图片会有 %1 × %2 像素，太大，无法保存为 PNG。请减小宽度或字号。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BannerPanel</name>
    <message>
        <source>已转换文本:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>经典字符:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型 1 (小写)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型 3 (大写)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型 5 (大写)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统字体…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Categories</name>
    <message>
        <source>人物</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>动物</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>卡通</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>示爱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工具</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>象征</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其他</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorBox</name>
    <message>
        <source>Custom colour</source>
        <translation>自定义颜色</translation>
    </message>
</context>
<context>
    <name>ConverterPanel</name>
    <message>
        <source>输入选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像路径:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存路径:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网页标题:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>返回颜色:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字体大小:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字符模式:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>随机字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>随机数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义文本:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转换后自动浏览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像大小:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML查看</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page cannot replace the picture it is made from. Please choose another file.</source>
        <translation>网页不能覆盖用来生成它的图片。请另选一个文件。</translation>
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
</context>
<context>
    <name>CoreMessages</name>
    <message>
        <source>Another Marquetrix is changing the library at the moment; try again in a moment.</source>
        <translation>另一个 Marquetrix 正在修改图库，请稍后再试</translation>
    </message>
    <message>
        <source>The text holds NUL bytes: it is a binary file, not text</source>
        <translation>文本含有 NUL 字节：这是二进制文件，不是文本</translation>
    </message>
    <message>
        <source>The text holds a separator line (%1), which would split the picture; import it instead</source>
        <translation>文本含有分隔行（%1），会把图片拆开；请改用“从文件导入”</translation>
    </message>
    <message>
        <source>The picture is empty: there is nothing to add</source>
        <translation>图片是空的：没有可添加的内容</translation>
    </message>
    <message>
        <source>The text holds no picture: it is empty or blank</source>
        <translation>文本中没有图片：它是空的或只有空白</translation>
    </message>
    <message>
        <source>There is no picture to add</source>
        <translation>没有可添加的图片</translation>
    </message>
    <message>
        <source>There is no category %1</source>
        <translation>没有分类 %1</translation>
    </message>
    <message>
        <source>There is no picture %1 to delete</source>
        <translation>没有可删除的第 %1 张图片</translation>
    </message>
    <message>
        <source>Category %1 has no pictures: there is nothing to delete</source>
        <translation>分类 %1 中没有图片：没有可删除的内容</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than 1 GiB: too large for a category</source>
        <translation>“%1”大于 1 GiB：作为分类太大</translation>
    </message>
    <message>
        <source>&quot;%1&quot; would grow past 1 GiB; the category file is full</source>
        <translation>“%1”将超过 1 GiB；分类文件已满</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than %2: too large to read</source>
        <translation>“%1”大于 %2：太大，无法读取</translation>
    </message>
    <message>
        <source>Cannot export to &quot;%1&quot;: it is the category file itself</source>
        <translation>无法导出到“%1”：它就是分类文件本身</translation>
    </message>
    <message>
        <source>Cannot change the library in &quot;%1&quot;: the folder cannot be written</source>
        <translation>无法修改“%1”中的图库：该文件夹不可写</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist</source>
        <translation>文件夹“%1”不存在</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a folder, not a file</source>
        <translation>无法读取“%1”：它是文件夹，不是文件</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a named pipe, not a file</source>
        <translation>无法读取“%1”：它是命名管道，不是文件</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a device, not a file</source>
        <translation>无法读取“%1”：它是设备，不是文件</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is a socket, not a file</source>
        <translation>无法读取“%1”：它是套接字，不是文件</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is not a regular file</source>
        <translation>无法读取“%1”：它不是普通文件</translation>
    </message>
    <message>
        <source>The font family &apos;%1&apos; is not installed.</source>
        <translation>字体“%1”没有安装。</translation>
    </message>
    <message>
        <source>The font system cannot start.</source>
        <translation>字体系统无法启动。</translation>
    </message>
    <message>
        <source>The font family &apos;%1&apos; cannot be read from %2.</source>
        <translation>无法从 %2 读取字体“%1”。</translation>
    </message>
    <message>
        <source>The font family &apos;%1&apos; has no %2 pixel size.</source>
        <translation>字体“%1”没有 %2 像素的字号。</translation>
    </message>
    <message>
        <source>The banner would be larger than %1 pixels; shorten the text or choose a smaller size.</source>
        <translation>艺术字将超过 %1 像素；请缩短文本或选择较小的高度。</translation>
    </message>
    <message>
        <source>The banner would be larger than %1 MiB; shorten the text or choose a smaller size.</source>
        <translation>艺术字将超过 %1 MiB；请缩短文本或选择较小的高度。</translation>
    </message>
    <message>
        <source>The character %1 carries %2 combining characters; a banner takes at most %3 on one character.</source>
        <translation>字符 %1 带有 %2 个组合字符；艺术字中一个字符最多带 %3 个。</translation>
    </message>
    <message>
        <source>The fill is empty: give one character.</source>
        <translation>填充字符为空：请输入一个字符。</translation>
    </message>
    <message>
        <source>The fill must be one character, not %1 (&apos;%2&apos;).</source>
        <translation>填充必须是一个字符，而不是 %1 个（“%2”）。</translation>
    </message>
    <message>
        <source>The fill cannot be a control character (%1).</source>
        <translation>填充不能是控制字符（%1）。</translation>
    </message>
    <message>
        <source>The fill must be a visible character, not %1.</source>
        <translation>填充必须是可见字符，而不是 %1。</translation>
    </message>
    <message>
        <source>The size must be from %1 to %2 pixels, not %3.</source>
        <translation>高度必须在 %1 到 %2 像素之间，而不是 %3。</translation>
    </message>
    <message>
        <source>The font &apos;%1&apos; has no glyph for %2; the banner leaves them blank.</source>
        <translation>字体“%1”没有这些字符的字形：%2；艺术字中它们留空。</translation>
    </message>
    <message>
        <source>This is not a FIGlet font: its first line does not start with flf2a or tlf2a.</source>
        <translation>这不是 FIGlet 字体：它的第一行不以 flf2a 或 tlf2a 开头。</translation>
    </message>
    <message>
        <source>The zip archive is encrypted.</source>
        <translation>该 zip 压缩包已加密。</translation>
    </message>
    <message>
        <source>The zip archive cannot be unpacked.</source>
        <translation>无法解压该 zip 压缩包。</translation>
    </message>
    <message>
        <source>The zip archive unpacks to more than a font can hold (%1 MiB).</source>
        <translation>该 zip 压缩包解压后超过字体所允许的大小（%1 MiB）。</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>无法读取“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;.</source>
        <translation>无法读取“%1”。</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>无法创建“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>“%1”：%2</translation>
    </message>
    <message>
        <source>All images (%1)</source>
        <translation>所有图像 (%1)</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s header line ends after its signature.</source>
        <translation>FIGlet 字体的首行在签名之后就结束了。</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s header line lacks its height, baseline, maximum length, layout or comment count.</source>
        <translation>FIGlet 字体的首行缺少高度、基线、最大长度、排版方式或注释行数。</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s height of %1 rows is beyond %2.</source>
        <translation>FIGlet 字体的高度 %1 行超过了 %2 行。</translation>
    </message>
    <message>
        <source>The FIGlet font&apos;s height of %1 rows is 0 or less: it draws no rows.</source>
        <translation>FIGlet 字体的高度 %1 行不大于 0：它画不出任何行。</translation>
    </message>
    <message>
        <source>The FIGlet font &quot;%1&quot; ends before its first glyph: the file is cut short.</source>
        <translation>FIGlet 字体“%1”在第一个字形之前就结束了：文件被截断。</translation>
    </message>
    <message>
        <source>The FIGlet font &quot;%1&quot; ends at line %2, before its glyph for &apos;%3&apos; (%4): the characters from there on draw nothing.</source>
        <translation>FIGlet 字体“%1”在第 %2 行结束，缺少“%3”（%4）的字形：从这里起的字符都不画。</translation>
    </message>
    <message>
        <source>The zip archive is damaged: its first entry&apos;s header is incomplete.</source>
        <translation>该 zip 压缩包已损坏：第一个条目的头部不完整。</translation>
    </message>
    <message>
        <source>The zip archive is damaged: its first entry&apos;s size is unknown.</source>
        <translation>该 zip 压缩包已损坏：第一个条目的大小未知。</translation>
    </message>
    <message>
        <source>The zip archive is damaged: its first entry does not unpack.</source>
        <translation>该 zip 压缩包已损坏：第一个条目无法解压。</translation>
    </message>
    <message>
        <source>The zip archive uses a compression method other than deflate.</source>
        <translation>该 zip 压缩包使用了 deflate 以外的压缩方法。</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; does not exist</source>
        <translation>目录数据库“%1”不存在</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; is not a catalogue database</source>
        <translation>“%1”不是目录数据库</translation>
    </message>
    <message>
        <source>The catalogue is not open</source>
        <translation>目录数据库没有打开</translation>
    </message>
    <message>
        <source>The SQLite database driver is not available</source>
        <translation>SQLite 数据库驱动不可用</translation>
    </message>
    <message>
        <source>Cannot open the catalogue &quot;%1&quot;: %2</source>
        <translation>无法打开目录数据库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot create the catalogue &quot;%1&quot;: %2</source>
        <translation>无法创建目录数据库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot open the folder &quot;%1&quot;: %2</source>
        <translation>无法打开文件夹“%1”：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder</source>
        <translation>“%1”不是文件夹</translation>
    </message>
    <message>
        <source>The text is not in one encoding: line %1 is not valid %2 as the other lines are</source>
        <translation>文本的编码不一致：第 %1 行不像其他各行那样是有效的 %2</translation>
    </message>
    <message>
        <source>The text is not in one encoding: line %1 is not valid %2 as its first line says</source>
        <translation>文本的编码不一致：第 %1 行不是第一行所说的有效 %2</translation>
    </message>
    <message>
        <source>The text holds a byte 26 (an end-of-file mark) in line %1, which would cut the picture short: it is not plain text</source>
        <translation>文本第 %1 行含有字节 26（文件结束标记），会把图画截断：它不是纯文本</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names; it is left unchanged</source>
        <translation>“%1”：第 %2 行不是第一行所指定的编码 %3 的有效文本；文件保持不变</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names; nothing was exported</source>
        <translation>“%1”：第 %2 行不是第一行所指定的编码 %3 的有效文本；没有导出任何内容</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: line %2 is not valid %3, the encoding its first line names</source>
        <translation>“%1”：第 %2 行不是第一行所指定的编码 %3 的有效文本</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a byte 26 (an end-of-file mark) in line %2 with more text after it; the library reads the file only up to that byte, so it is left unchanged: remove the byte first</source>
        <translation>“%1”第 %2 行含有字节 26（文件结束标记），其后还有文字；图库只读到这个字节为止，所以文件保持不变：请先删除这个字节</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds only %2 pictures, fewer than the catalogue counts; rebuild the catalogue</source>
        <translation>“%1”只有 %2 幅图画，少于目录数据库记录的数目；请重建目录数据库</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 pictures, but the catalogue counts %3; rebuild the catalogue</source>
        <translation>“%1”有 %2 幅图画，而目录数据库记录的是 %3 幅；请重建目录数据库</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 picture, but the catalogue counts %3; rebuild the catalogue</source>
        <translation>“%1”有 %2 幅图画，而目录数据库记录的是 %3 幅；请重建目录数据库</translation>
    </message>
    <message>
        <source>Category %1 has %2 pictures: there is no picture %3</source>
        <translation>分类 %1 有 %2 幅图画：没有第 %3 幅</translation>
    </message>
    <message>
        <source>Category %1 has %2 picture: there is no picture %3</source>
        <translation>分类 %1 有 %2 幅图画：没有第 %3 幅</translation>
    </message>
    <message>
        <source>Cannot export to &quot;%1&quot;: it is a file of the library in &quot;%2&quot;</source>
        <translation>无法导出到“%1”：它是“%2”中图库的文件</translation>
    </message>
    <message>
        <source>Cannot change the library in &quot;%1&quot;: cannot create &quot;%2&quot;: %3</source>
        <translation>无法修改“%1”中的图库：无法创建“%2”：%3</translation>
    </message>
    <message>
        <source>Cannot keep a copy of &quot;%1&quot;: %2</source>
        <translation>无法保留“%1”的副本：%2</translation>
    </message>
    <message>
        <source>Cannot put &quot;%1&quot; back from &quot;%2&quot;: %3</source>
        <translation>无法从“%2”恢复“%1”：%3</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>无法把“%1”改名为“%2”：%3</translation>
    </message>
    <message>
        <source>The image file does not exist: %1</source>
        <translation>图像文件不存在：%1</translation>
    </message>
    <message>
        <source>The image is too large: %1*%2 pixels need more than %3 MB</source>
        <translation>图像太大：%1*%2 像素需要超过 %3 MB 的内存</translation>
    </message>
    <message>
        <source>The picture is too large to read: %1 needs %2 MB at once, more than the %3 MB a picture may take</source>
        <translation>图像太大，无法读取：%1需要一次占用 %2 MB，超过每幅图像最多可用的 %3 MB</translation>
    </message>
    <message>
        <source>The picture is damaged or cut short: its header claims %1*%2 pixels, more than its %3 bytes can hold</source>
        <translation>图像已损坏或不完整：文件头声称有 %1*%2 像素，超出其 %3 字节所能容纳的</translation>
    </message>
    <message>
        <source>The bitmap file is truncated: it ends before its last pixel row</source>
        <translation>位图文件不完整：在最后一行像素之前就结束了</translation>
    </message>
    <message>
        <source>the bitmap file is cut short: its pixels would start at byte %1, past the end of its %2 bytes</source>
        <translation>位图文件不完整：像素应从第 %1 字节开始，超出了文件的 %2 字节</translation>
    </message>
    <message>
        <source>the bitmap file ends inside its header: it is cut short</source>
        <translation>位图文件在文件头中间就结束了：文件不完整</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: a header of %1 bytes is no bitmap&apos;s</source>
        <translation>位图的文件头已损坏：%1 字节的文件头不是位图的文件头</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: it claims %1 colour planes, where a bitmap has one</source>
        <translation>位图的文件头已损坏：它声称有 %1 个颜色平面，而位图只有一个</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: %1 bits a pixel is no bitmap&apos;s layout</source>
        <translation>位图的文件头已损坏：每像素 %1 位不是位图的格式</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: its compression %1 does not go with %2 bits a pixel</source>
        <translation>位图的文件头已损坏：压缩方式 %1 与每像素 %2 位不相符</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: its compression %1 is no bitmap&apos;s</source>
        <translation>位图的文件头已损坏：压缩方式 %1 不是位图的压缩方式</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: its palette claims %1 colours, more than the 256 a bitmap has</source>
        <translation>位图的文件头已损坏：调色板声称有 %1 种颜色，超过位图最多的 256 种</translation>
    </message>
    <message>
        <source>the bitmap&apos;s header is damaged: it claims a picture of %1*%2 pixels</source>
        <translation>位图的文件头已损坏：它声称图像有 %1*%2 像素</translation>
    </message>
    <message>
        <source>the file ends inside the picture&apos;s data: it is cut short</source>
        <translation>文件在图像数据中间就结束了：文件不完整</translation>
    </message>
    <message>
        <source>the file ends before its first picture: it is cut short</source>
        <translation>文件在第一幅图像之前就结束了：文件不完整</translation>
    </message>
    <message>
        <source>the file ends inside %1: it is cut short</source>
        <translation>文件在 %1 中间就结束了：文件不完整</translation>
    </message>
    <message>
        <source>the picture&apos;s data ends before its last row: it is damaged or cut short</source>
        <translation>图像数据在最后一行之前就结束了：文件已损坏或不完整</translation>
    </message>
    <message>
        <source>the picture&apos;s data is damaged: a code beyond the table of strings</source>
        <translation>图像数据已损坏：有超出字符串表的编码</translation>
    </message>
    <message>
        <source>the GIF holds no picture</source>
        <translation>GIF 文件中没有图像</translation>
    </message>
    <message>
        <source>the GIF&apos;s first picture has no pixels</source>
        <translation>GIF 的第一幅图像没有像素</translation>
    </message>
    <message>
        <source>the GIF is damaged: a block of an unknown kind (%1) before its first picture</source>
        <translation>GIF 文件已损坏：第一幅图像之前有未知类型（%1）的数据块</translation>
    </message>
    <message>
        <source>the GIF is damaged: its code size %1 is not one of 1 to 8</source>
        <translation>GIF 文件已损坏：编码长度 %1 不在 1 到 8 之间</translation>
    </message>
    <message>
        <source>the WebP file is cut short: its header gives it %1 bytes, and it has %2</source>
        <translation>WebP 文件不完整：文件头说它有 %1 字节，实际只有 %2 字节</translation>
    </message>
    <message>
        <source>the WebP file holds no picture: it ends after its header</source>
        <translation>WebP 文件中没有图像：文件在文件头之后就结束了</translation>
    </message>
    <message>
        <source>the WebP file holds no picture: its first part is &quot;%1&quot; where VP8, VP8L or VP8X belongs</source>
        <translation>WebP 文件中没有图像：第一部分是“%1”，而应是 VP8、VP8L 或 VP8X</translation>
    </message>
    <message>
        <source>the WebP file holds no picture: its header names a canvas of %1*%2 pixels and nothing follows to fill it</source>
        <translation>WebP 文件中没有图像：文件头给出 %1*%2 像素的画布，其后却没有内容</translation>
    </message>
    <message>
        <source>the %1 cannot be decoded: it is damaged, cut short or of a kind the reader does not read (%2)</source>
        <translation>%1 无法解码：它已损坏、不完整，或者是读取程序不支持的类型（%2）</translation>
    </message>
    <message>
        <source>not a readable JPEG picture</source>
        <translation>不是可读取的 JPEG 图像</translation>
    </message>
    <message>
        <source>not a readable PNG picture</source>
        <translation>不是可读取的 PNG 图像</translation>
    </message>
    <message>
        <source>Not enough memory to convert the image</source>
        <translation>内存不足，无法转换图像</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: no image reader for this kind of picture</source>
        <translation>无法读取“%1”：没有能读取这种图像的程序</translation>
    </message>
    <message>
        <source>Cannot read the picture: %1</source>
        <translation>无法读取图像：%1</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有剩余空间</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘限额</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>the file ends inside the GIF&apos;s header: it is cut short</source>
        <translation>文件在 GIF 文件头中间就结束了：文件不完整</translation>
    </message>
    <message>
        <source>the file ends inside its colour table: it is cut short</source>
        <translation>文件在颜色表中间就结束了：文件不完整</translation>
    </message>
    <message>
        <source>the file ends inside the first picture&apos;s header: it is cut short</source>
        <translation>文件在第一幅图像的头部中间就结束了：文件不完整</translation>
    </message>
    <message>
        <source>the picture is damaged or cut short (%1)</source>
        <translation>图像已损坏或不完整（%1）</translation>
    </message>
    <message>
        <source>its colours are neither grey, YCbCr, RGB nor CMYK</source>
        <translation>它的颜色既不是灰度、YCbCr、RGB，也不是 CMYK</translation>
    </message>
    <message>
        <source>the file ends early</source>
        <translation>文件提前结束了</translation>
    </message>
    <message>
        <source>the file cannot be read any more</source>
        <translation>文件无法再读取</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>文件无法读取</translation>
    </message>
    <message>
        <source>the PNG data is damaged or ends early (%1)</source>
        <translation>PNG 数据已损坏或提前结束（%1）</translation>
    </message>
    <message>
        <source>the PNG data is damaged (unknown row filter)</source>
        <translation>PNG 数据已损坏（未知的行过滤方式）</translation>
    </message>
    <message>
        <source>the PNG data is damaged or ends early</source>
        <translation>PNG 数据已损坏或提前结束</translation>
    </message>
    <message>
        <source>a checksum of the PNG data does not match: the file is damaged</source>
        <translation>PNG 数据的校验和不符：文件已损坏</translation>
    </message>
    <message>
        <source>not enough memory to decode the picture</source>
        <translation>内存不足，无法解码图像</translation>
    </message>
    <message>
        <source>The banner would be larger than %1 MiB: use a shorter text or another font.</source>
        <translation>艺术字将超过 %1 MiB：请使用较短的文本或换一种字体。</translation>
    </message>
    <message>
        <source>The text is too long to be ordered for display.</source>
        <translation>文本太长，无法排列显示。</translation>
    </message>
    <message>
        <source>The banner cannot be drawn: out of memory.</source>
        <translation>无法绘制艺术字：内存不足。</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; is locked by another program; try again in a moment.</source>
        <translation>目录数据库“%1”被另一个程序锁定，请稍后再试。</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; cannot be read: %2</source>
        <translation>无法读取目录数据库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot fill the catalogue &quot;%1&quot;: %2</source>
        <translation>无法填写目录数据库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot rebuild the catalogue &quot;%1&quot;: %2</source>
        <translation>无法重建目录数据库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot store the catalogue &quot;%1&quot;: %2</source>
        <translation>无法保存目录数据库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot start a change of the catalogue &quot;%1&quot;: %2</source>
        <translation>无法开始修改目录数据库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot store the change of the catalogue &quot;%1&quot;: %2</source>
        <translation>无法保存对目录数据库“%1”的修改：%2</translation>
    </message>
    <message>
        <source>Cannot count the pictures of category %1: %2</source>
        <translation>无法统计分类 %1 的图片：%2</translation>
    </message>
    <message>
        <source>Cannot delete picture %1 of category %2: %3</source>
        <translation>无法删除分类 %2 的第 %1 张图片：%3</translation>
    </message>
    <message>
        <source>Cannot renumber the pictures of category %1: %2</source>
        <translation>无法为分类 %1 的图片重新编号：%2</translation>
    </message>
    <message>
        <source>Cannot add a picture to category %1: %2</source>
        <translation>无法向分类 %1 添加图片：%2</translation>
    </message>
    <message>
        <source>a %1 of %2*%3 pixels, read whole,</source>
        <translation>整体读取、%2*%3 像素的%1</translation>
    </message>
    <message>
        <source>a progressive JPEG of %1*%2 pixels</source>
        <translation>%1*%2 像素的渐进式 JPEG</translation>
    </message>
    <message>
        <source>a JPEG that its Exif data turns, decoded at %1*%2 pixels,</source>
        <translation>按 Exif 数据旋转、以 %1*%2 像素解码的 JPEG</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>%1 picture</source>
        <translation>%1 图像</translation>
    </message>
    <message>
        <source>an extension block</source>
        <translation>扩展块</translation>
    </message>
    <message>
        <source>the picture&apos;s colour table</source>
        <translation>图像的颜色表</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>the file ended early</source>
        <translation>文件提前结束</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: it is a folder, not a file</source>
        <translation>无法创建“%1”：它是文件夹，不是文件</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: %2</source>
        <translation>无法保存“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取%1：%2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>the frames of a %1 picture of %2*%3 pixels</source>
        <translation>%2*%3 像素的 %1 图片的各帧</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>Cannot open &quot;%1&quot;: the desktop has no program to open it. Installing xdg-utils and a web browser usually helps.</source>
        <translation>无法打开“%1”：桌面没有能打开它的程序。安装 xdg-utils 和一个网页浏览器通常可以解决。</translation>
    </message>
</context>
<context>
    <name>ErrorGuard</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>GalleryPanel</name>
    <message>
        <source>首个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>向前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>向后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>末个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合计记录:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前记录:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>粘贴为新图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从文件导入…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除此图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出分类…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to delete the record from the library?</source>
        <translation>Do you really want to delete the record from the library?</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从文件导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出分类</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The category was written to &quot;%1&quot;.</source>
        <translation>分类已导出到“%1”。</translation>
    </message>
    <message>
        <source>The picture in &quot;%1&quot; is now picture %2 of &quot;%3&quot;.</source>
        <translation>“%1”中的图画已成为“%3”的第 %2 幅图画。</translation>
    </message>
    <message>
        <source>The %1 pictures in &quot;%2&quot; are now pictures %3 to %4 of &quot;%5&quot;.</source>
        <translation>“%2”中的 %1 幅图画已成为“%5”的第 %3 至 %4 幅图画。</translation>
    </message>
</context>
<context>
    <name>ItemDialog</name>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>驱动器</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>SystemFontDialog</name>
    <message>
        <source>系统字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用字符:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用字本身</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方形像素 (单宽字符写两次)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字体:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>填充:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmFlash</name>
    <message>
        <source>用字符拼成的图画</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ASCII 艺术</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ASCII 工具</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像到HTML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>艺术字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像到文本画</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMessage</name>
    <message>
        <source>是</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
