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
