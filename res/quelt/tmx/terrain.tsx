<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.9" tiledversion="1.9.2" name="terrain" tilewidth="48" tileheight="48" tilecount="33" columns="11">
 <image source="terrain.png" width="528" height="144"/>
 <tile id="0">
  <properties>
   <property name="terrain" value="平原"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="terrain" value="草原"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="terrain" value="荒地"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="terrain" value="树林"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="terrain" value="山地"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="terrain" value="岩山"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="terrain" value="山崖"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="terrain" value="大河"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="terrain" value="小河"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="terrain" value="护城河"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="terrain" value="水池"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="terrain" value="池塘"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="terrain" value="浅滩"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="terrain" value="沼泽"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="terrain" value="雪原"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="terrain" value="桥梁"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="terrain" value="城墙"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="terrain" value="城门"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="terrain" value="城内"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="terrain" value="城池"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="terrain" value="关隘"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="terrain" value="兵营"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="terrain" value="村庄"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="terrain" value="民居"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="terrain" value="宝物库"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="terrain" value="地下"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="terrain" value="火"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="terrain" value="火陷阱"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="terrain" value="祭坛"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="terrain" value="船"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="terrain" value="起火船"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="terrain" value="栅栏"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="terrain" value="鹿砦"/>
  </properties>
 </tile>
</tileset>
